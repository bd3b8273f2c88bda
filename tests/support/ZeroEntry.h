#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <string>

namespace testsupport {

// Writes one file of `zeros` zero bytes, its size not given up front, into an archive opened for
// writing, then closes and frees the archive.
inline void writeZeroEntry(archive* a, const char* name, size_t zeros) {
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name);
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_unset_size(e);
  archive_write_header(a, e);
  const std::string chunk(64 * 1024, '\0');
  for (size_t left = zeros; left > 0; left -= std::min(left, chunk.size()))
    archive_write_data(a, chunk.data(), std::min(left, chunk.size()));
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);
}

}  // namespace testsupport
