/*
 * Reads whole regular files into memory under a size cap, and replaces files by writing a
 * temporary sibling, flushing it to disk and renaming it over the target. Fd closes its descriptor
 * when it leaves scope unless Release takes it back, so every early return and thrown Error leaves
 * no descriptor open. ReadWholeFile reports trouble through the returned status and error text.
 * WriteFileAtomically throws Error instead, and relies on WriteAll to loop over partial and
 * interrupted writes.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/errors.h"

namespace zid {
namespace {

// Closes a descriptor on every path out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  // Hands the descriptor back and stores -1, so the destructor skips the close and the caller can
  // check close's own result.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// write may accept fewer bytes than asked, so each round drops what was written and retries the
// rest; EINTR retries, any other error returns false with errno still set.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileContent ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileContent out;
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) {
    // Only ENOENT maps to Missing, so callers can tell an absent file from one they may not open.
    out.status = errno == ENOENT ? FileContent::Status::Missing : FileContent::Status::Failed;
    out.error = ErrnoText(errno);
    return out;
  }
  struct stat st {};
  // Failed is set before the checks so every early return below reports failure; only the end of a
  // complete read sets Ok.
  out.status = FileContent::Status::Failed;
  if (::fstat(fd.Get(), &st) != 0) {
    out.error = ErrnoText(errno);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.error = "不是普通文件";
    return out;
  }
  // The size from fstat is checked before reading anything; a 2 MB file with maxBytes of 1 MB is
  // refused here.
  if (static_cast<std::size_t>(st.st_size) > maxBytes) {
    out.error = "文件过大";
    return out;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.error = ErrnoText(errno);
      // Partial contents are dropped so a Failed result never carries bytes.
      out.bytes.clear();
      return out;
    }
    if (n == 0) break;
    out.bytes.append(buf, static_cast<std::size_t>(n));
    if (out.bytes.size() > maxBytes) {  // grew while we read
      out.error = "文件过大";
      out.bytes.clear();
      return out;
    }
  }
  out.status = FileContent::Status::Ok;
  return out;
}

void WriteFileAtomically(const std::filesystem::path& requested, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Write through a symbolic link to its target rather than replacing the link.
  fs::path path = fs::weakly_canonical(requested, ec);
  // When the path cannot be resolved, the path as given is written instead.
  if (ec) path = requested;
  const auto fail = [&](const std::string& why) -> void {
    throw Error("无法写入文件 " + requested.string() + "：" + why);
  };
  // A bare file name gets "." so the temporary lands in the target's folder, where rename can
  // replace the target in one step.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  fs::create_directories(dir, ec);
  if (ec) fail(ec.message());

  mode_t mode = 0644;
  struct stat st {};
  // A new file gets 0644; an existing one keeps its permission bits, copied onto the temporary by
  // fchmod below.
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;

  // mkostemp overwrites the XXXXXX in place, which is why the string's writable buffer is passed.
  std::string tmpName = (dir / (path.filename().string() + ".tmpXXXXXX")).string();
  Fd fd(::mkostemp(tmpName.data(), O_CLOEXEC));
  if (fd.Get() < 0) fail(ErrnoText(errno));
  const auto failAndRemove = [&](int err) {
    ::unlink(tmpName.c_str());
    fail(ErrnoText(err));
  };
  // fsync runs before the rename so the data is on disk before the name points at it; any failure
  // removes the temporary and throws.
  if (::fchmod(fd.Get(), mode) != 0 || !WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0)
    failAndRemove(errno);
  // close is called explicitly through Release so a write error reported only at close is not
  // lost.
  if (::close(fd.Release()) != 0) failAndRemove(errno);
  if (::rename(tmpName.c_str(), path.c_str()) != 0) failAndRemove(errno);
  // Make the rename itself durable; a failure here leaves a complete file either way.
  Fd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.Get() >= 0) ::fsync(dirFd.Get());
}

}  // namespace zid
