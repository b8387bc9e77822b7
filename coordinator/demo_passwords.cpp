// The demo employees' password hashes: "demo" and the code, argon2id with the least limits
// (a demo's passwords are known anyway; real ones are set with `zid-coordinator passwd`).

#include "coordinator/demo_catalog.h"

namespace zid::coord::demo_data {
namespace {

constexpr PasswordHash kHashes[] = {
    {"8001",
     "$argon2id$v=19$m=8,t=1,p=1$eYoCwuPnldg7xv/"
     "DBfvIfw$9GgOvOVYlaajgsdm+2xqk8vykzLUjNVXrgVOpL+VTzY"},
    {"8002",
     "$argon2id$v=19$m=8,t=1,p=1$HsCLLPys+1TnBCFIyVxZow$U44t1dLcuYW0D+kK5QhKxWfSIyayPTsHyAjnE/"
     "fcIeo"},
    {"8003",
     "$argon2id$v=19$m=8,t=1,p=1$Kah3Vwk8ISnQ+hVGHuLhBw$"
     "njtH03qBf2oAZWfTFw4sYq8Ezc1W6PSDdKNmVIF1o4A"},
    {"8009",
     "$argon2id$v=19$m=8,t=1,p=1$iJCtpcbgx3OnQq/"
     "M5cT0Qw$Ia8+rzkJYlvCo6lTnpkOtop5FdmkfNyYjMwpx+OASZI"},
    {"8101",
     "$argon2id$v=19$m=8,t=1,p=1$56Uwyg13IVQRXwjbHsr8iA$byIqPOYZS3/63Hyse95adLHROy/sbQ2u/"
     "KoBCk2tIwc"},
};

}  // namespace

std::span<const PasswordHash> PasswordHashes() {
  return kHashes;
}

}  // namespace zid::coord::demo_data
