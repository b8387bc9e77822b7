#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zid {

struct FileContent {
  enum class Status { Ok, Missing, Failed };
  Status status = Status::Missing;
  std::string bytes;
  std::string error;  // why the read failed, for messages
};

// Reads a whole regular file of at most maxBytes. Never raises.
FileContent ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces the file's content through a temporary file in the same folder that is flushed
// to disk and renamed over the target, so a crash leaves the old file or the new one, never
// half of one. Missing parent folders are created; an existing file keeps its permissions.
// Raises Error naming the file and the reason.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zid
