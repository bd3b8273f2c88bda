/*
 * Builds archives through libarchive, some ordinary and some that the engine's own writer would
 * refuse, and feeds them to the engine's reader and extractor. The helpers return whole archives
 * as bytes, so a test can try the same input in memory and against a temporary folder. Refusal
 * tests look at three things together: the result is false, it names the offending entry, and
 * neither the returned map nor the target folder received anything. That last part is why harmless
 * entries are often placed ahead of the bad one.
 */
#include "engine/net/Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "tests/support/ZeroEntry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct RawEntry {
  // Written into the archive exactly as given, with no clean-up, so ".." and absolute paths get
  // through to the reader.
  std::string name;
  unsigned type = AE_IFREG;
  std::string data, symlink, hardlink;
};
RawEntry fileEntry(std::string name, std::string data) {
  return {name, AE_IFREG, data, "", ""};
}
RawEntry special(std::string name, unsigned type) {
  return {name, type, "", "", ""};
}
RawEntry symlinkEntry(std::string name, std::string to) {
  return {name, AE_IFLNK, "", to, ""};
}
// A hard link has the regular file type; what marks it is the link target, so a reader that looks
// at the type alone would take it for an empty file.
RawEntry hardlinkEntry(std::string name, std::string to) {
  return {name, AE_IFREG, "", "", to};
}

// Opens an archive for writing that appends what it writes to `out`.
void openOnto(archive* a, Bytes& out) {
  // The lambda captures nothing so that it can convert to the plain function pointer libarchive
  // wants; `out` travels as the client data instead. The writer keeps that pointer, so `out` must
  // outlive it and stay at the same address.
  auto append = [](archive*, void* c, const void* b, size_t n) -> la_ssize_t {
    auto* d = static_cast<Bytes*>(c);
    d->insert(d->end(), static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n);
    // libarchive takes the return value as the number of bytes consumed, so returning n says the
    // block was taken whole.
    return static_cast<la_ssize_t>(n);
  };
  archive_write_open(a, &out, nullptr, append, nullptr);
}

// Archives as a hostile server could send them; the engine's own writer refuses such names.
Bytes rawArchive(const std::vector<RawEntry>& entries, bool zip = false) {
  Bytes out;
  archive* a = archive_write_new();
  if (zip) {
    archive_write_set_format_zip(a);
  } else {
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
  }
  openOnto(a, out);
  for (const RawEntry& r : entries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, r.name.c_str());
    archive_entry_set_filetype(e, r.type);
    archive_entry_set_perm(e, 0644);
    // Link targets are set only when given, since setting one turns the entry into a link.
    if (!r.symlink.empty()) archive_entry_set_symlink(e, r.symlink.c_str());
    if (!r.hardlink.empty()) archive_entry_set_hardlink(e, r.hardlink.c_str());
    // The size has to be known before the header is written, because a tar header carries it ahead
    // of the data.
    archive_entry_set_size(e, static_cast<la_int64_t>(r.data.size()));
    archive_write_header(a, e);
    if (!r.data.empty()) archive_write_data(a, r.data.data(), r.data.size());
    archive_entry_free(e);
  }
  // Closing writes the end-of-archive records and flushes the gzip filter; before this `out` holds
  // a truncated archive.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

class TempDir {
 public:
  TempDir() {
    // The process id separates test processes running at the same time, and the counter separates
    // folders within one process, as when a test holds both `outside` and `dir`.
    path_ = fs::temp_directory_path() /
            ("cc-archive-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  // remove_all deletes a symbolic link itself and does not follow it, so a link planted in one
  // folder cannot empty another.
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lists folders as well as files, relative to the root and sorted, because directory iteration has
// no fixed order. Links to folders are listed but not entered, which is the iterator's default.
std::vector<std::string> listFiles(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root))
    names.push_back(fs::relative(e.path(), root).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Covers a top-level file, a nested one and an empty one. The 3000 bytes are not a multiple of the
// 512-byte tar block: six blocks make 3072, so 72 bytes of padding must be dropped again on
// reading.
const std::vector<ArchiveFile> kFiles = {
    {"index.json", toBytes("{\"a\":1}")},
    {"textures/spray/Spray1.png", Bytes(3000, 0xab)},
    {"empty.bin", {}},
};

}  // namespace

TEST(Archive, TarGzRoundTripsThroughMemoryAndFolder) {
  BytesResult tar = makeTarGz(kFiles);
  ASSERT_TRUE(tar) << tar.error;
  // Equal bytes from two calls mean that nothing varying, such as the current time, may end up in
  // the archive.
  EXPECT_EQ(makeTarGz(kFiles).bytes, tar.bytes) << "same input gives the same archive";

  ArchiveContents mem = readArchive(tar.bytes);
  ASSERT_TRUE(mem.result) << mem.result.error;
  // The result lists files in archive order, whereas listFiles further down sorts by name, hence
  // the two different sequences.
  EXPECT_EQ(mem.result.files,
            (std::vector<std::string>{"index.json", "textures/spray/Spray1.png", "empty.bin"}));
  for (const ArchiveFile& f : kFiles) EXPECT_EQ(mem.files.at(f.name), f.data) << f.name;

  TempDir dir;
  std::string file = (dir.path() / "bundle.tar.gz").string();
  ASSERT_TRUE(writeTarGz(file, kFiles));
  ArchiveResult out = extractArchiveFile(file, (dir.path() / "out").string());
  ASSERT_TRUE(out) << out.error;
  EXPECT_EQ(readFile(dir.path() / "out/index.json"), "{\"a\":1}");
  EXPECT_EQ(fs::file_size(dir.path() / "out/textures/spray/Spray1.png"), 3000u);
  EXPECT_EQ(listFiles(dir.path() / "out"),
            (std::vector<std::string>{"empty.bin", "index.json", "textures", "textures/spray",
                                      "textures/spray/Spray1.png"}))
      << "no temporary files are left behind";
}

// "./docs//a.txt" must come out as "docs/a.txt": the leading "./" and the doubled slash vanish.
// The entry for the folder itself is accepted but does not appear among the files.
TEST(Archive, ZipIsReadAndDotPrefixesAreNormalised) {
  Bytes zip = rawArchive({fileEntry("./docs//a.txt", "alpha"), special("docs/", AE_IFDIR)}, true);
  ArchiveContents c = readArchive(zip);
  ASSERT_TRUE(c.result) << c.result.error;
  EXPECT_EQ(c.result.files, std::vector<std::string>{"docs/a.txt"});
  EXPECT_EQ(toString(c.files.at("docs/a.txt")), "alpha");
}

// Each bad entry is tried twice from the same bytes, once extracting to disk and once reading into
// memory. The reported entry must be the name as archived, so "../up/" keeps its slash. In
// "a/../../evil" the first ".." only cancels "a"; it is the second that climbs out.
TEST(Archive, RefusesDangerousEntriesAndWritesNothing) {
  struct Case {
    RawEntry bad;
    std::string reason;
  } cases[] = {
      {fileEntry("/etc/evil", "x"), "absolute path"},
      {fileEntry("../evil", "x"), "\"..\" leaves the folder"},
      {fileEntry("a/../../evil", "x"), "\"..\" leaves the folder"},
      {special("../up/", AE_IFDIR), "\"..\" leaves the folder"},
      {symlinkEntry("link", "/etc/passwd"), "symbolic link refused"},
      {hardlinkEntry("hard", "good.txt"), "hard link refused"},
      {special("tty", AE_IFCHR), "character device refused"},
      {special("disk", AE_IFBLK), "block device refused"},
      {special("pipe", AE_IFIFO), "FIFO refused"},
  };
  for (const Case& c : cases) {
    // The good entry comes first: a refusal must stop the archive before anything is written.
    Bytes tar = rawArchive({fileEntry("good.txt", "fine"), c.bad});
    TempDir dir;
    // Has to exist before the extraction, as the refusal is logged during that call.
    LogCapture log;
    ArchiveResult r = extractArchive(tar, dir.path().string());
    EXPECT_FALSE(r) << c.bad.name;
    EXPECT_EQ(r.entry, c.bad.name);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_TRUE(log.contains(c.bad.name)) << "the refusal is logged";
    EXPECT_TRUE(fs::is_empty(dir.path())) << c.bad.name;
    ArchiveContents mem = readArchive(tar);
    EXPECT_FALSE(mem.result);
    EXPECT_TRUE(mem.files.empty());
  }
}

// Zip records links in its own way, so the refusal is checked for this format too and not just for
// tar.
TEST(Archive, RefusesSymlinkInZip) {
  ArchiveContents c = readArchive(rawArchive({symlinkEntry("l", "/tmp")}, true));
  EXPECT_FALSE(c.result);
  EXPECT_EQ(c.result.entry, "l");
}

// The name "sub/x.txt" is harmless by itself; it leads outside only because "sub" is already a
// link on disk. Checking names is therefore not enough, and the extractor must look at what the
// target folder contains.
TEST(Archive, ExistingLinkInTargetFolderDoesNotLeadOut) {
  TempDir outside, dir;
  fs::create_directory_symlink(outside.path(), dir.path() / "sub");
  ArchiveResult r =
      extractArchive(makeTarGz({{"sub/x.txt", toBytes("x")}}).bytes, dir.path().string());
  EXPECT_FALSE(r);
  EXPECT_EQ(r.entry, "sub/x.txt");
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

TEST(Archive, ReportsDamagedInputAndBadNamesToWrite) {
  EXPECT_FALSE(readArchive(asBytes("definitely not an archive")).result);
  Bytes noise(20000);
  uint32_t x = 1;
  // A small fixed generator makes bytes that gzip can hardly shrink, and the same ones on each
  // run: x starts at 1, becomes 1015568748, and its top byte 60 is the first output. With
  // compressible data, half of the archive might not end inside the entry's contents.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((x = x * 1664525 + 1013904223) >> 24);
  Bytes tar = makeTarGz({{"noise.bin", noise}}).bytes;
  // Shows that the whole archive is readable, so the failure after the cut can only come from the
  // cut.
  ASSERT_TRUE(readArchive(tar).result);
  tar.resize(tar.size() / 2);  // cut inside the entry's data
  EXPECT_FALSE(readArchive(tar).result);
  EXPECT_FALSE(readArchiveFile("/nonexistent/file.tar.gz").result);

  // "./" belongs here because nothing is left of it once the dot component is removed, which makes
  // it as unusable as the empty name.
  for (const char* bad : {"", "/abs", "../x", "a/../../x", "./"}) {
    BytesResult r = makeTarGz({{bad, toBytes("x")}});
    EXPECT_FALSE(r) << bad;
  }
  EXPECT_EQ(checkEntryName("./a//b/./c").name, "a/b/c");
  EXPECT_EQ(checkEntryName("a/..b").name, "a/..b") << "only a whole \"..\" component escapes";
}

namespace {

// A tar whose one entry declares `size` bytes but stores only `stored` of them as data: a sparse
// file of holes, the cheapest way to ask a reader for a lot of memory.
Bytes sparseTar(int64_t size, size_t stored) {
  Bytes out;
  archive* a = archive_write_new();
  archive_write_set_format_pax(a);
  size_t used = 0;
  // The buffer gets its full size before the writer is opened, since libarchive keeps the raw
  // pointer and a later reallocation would leave it dangling.
  out.resize(64 * 1024);
  archive_write_open_memory(a, out.data(), out.size(), &used);
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, "holes.bin");
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_size(e, size);
  // Two data ranges are declared, the first `stored` bytes and the very last byte; what lies
  // between is a hole. For 2 GiB and 4096 that means offsets 0 to 4095 and offset 2147483647.
  archive_entry_sparse_add_entry(e, 0, static_cast<la_int64_t>(stored));
  archive_entry_sparse_add_entry(e, size - 1, 1);
  archive_write_header(a, e);
  archive_write_data(a, std::string(stored + 1, 'x').data(), stored + 1);
  archive_entry_free(e);
  archive_write_close(a);
  archive_write_free(a);
  // Cut down to the bytes written, which is final only after the close.
  out.resize(used);
  return out;
}

// A zip entry written without its size up front: the reader learns it only by reading.
Bytes streamedZip(const std::string& name, size_t zeros) {
  Bytes out;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  openOnto(a, out);
  testsupport::writeZeroEntry(a, name.c_str(), zeros);
  return out;
}

// Names run from e0 to e(n-1), so the entry at which a reader stops tells how many it accepted
// before.
std::vector<RawEntry> emptyFiles(int n) {
  std::vector<RawEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back(fileEntry("e" + std::to_string(i), ""));
  return entries;
}

}  // namespace

// The limit covers expanded contents plus 512 bytes for each entry. Empty files therefore count as
// well: 1048576 / 512 = 2048 of them, e0 to e2047, fill the limit exactly and e2048 is the first
// past it. In the last case good.txt takes 516 bytes, and big.bin, as large as the whole limit, no
// longer fits.
TEST(Archive, ExpansionPastTheLimitIsRefusedBeforeItIsRead) {
  constexpr uint64_t kLimit = 1 << 20;
  struct Case {
    const char* what;
    Bytes archive;
    const char* entry;
  };
  const Case cases[] = {
      {"sparse tar declaring 2 GiB", sparseTar(int64_t{2} << 30, 4096), "holes.bin"},
      {"tar.gz of zeros", rawArchive({fileEntry("zeros.bin", std::string(4 << 20, '\0'))}),
       "zeros.bin"},
      {"zip streaming zeros", streamedZip("zeros.bin", 4 << 20), "zeros.bin"},
      {"flood of empty entries", rawArchive(emptyFiles(2100)), "e2048"},
      {"good then too big",
       rawArchive({fileEntry("good.txt", "fine"), fileEntry("big.bin", std::string(kLimit, 'b'))}),
       "big.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Keeps the cases meaningful: the input is far smaller than the limit, so a check on the
    // archive's own size would not catch them.
    EXPECT_LT(c.archive.size(), 64u * 1024);
    LogCapture log;
    ArchiveContents mem = readArchive(c.archive, kLimit);
    EXPECT_FALSE(mem.result);
    EXPECT_EQ(mem.result.entry, c.entry);
    EXPECT_NE(mem.result.error.find("expands past 1048576 bytes"), std::string::npos)
        << mem.result.error;
    // The map must be empty even in the "good then too big" case, where good.txt was already
    // acceptable.
    EXPECT_TRUE(mem.files.empty());
    TempDir dir;
    EXPECT_FALSE(extractArchive(c.archive, dir.path().string(), kLimit));
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
  // Right at the limit still reads: 512 bytes for the entry plus its contents.
  Bytes fits = rawArchive({fileEntry("fits.bin", std::string(kLimit - 512, 'f'))});
  // 512 + 1048064 is exactly 1048576, so the limit is inclusive, and lowering it by one byte must
  // turn the same archive into a refusal.
  EXPECT_TRUE(readArchive(fits, kLimit).result);
  EXPECT_FALSE(readArchive(fits, kLimit - 1).result);
}

// The clash is tried in different orders: a file that later needs to be a folder, a folder merely
// implied by "a/b/c" that later comes as a file, and an explicit folder entry followed by a file.
// Since nothing may be written, names have to be compared across the whole archive first.
TEST(Archive, NameThatIsFileAndFolderIsRefusedBeforeAnyWrite) {
  const std::vector<RawEntry> cases[] = {
      {fileEntry("good.txt", "fine"), fileEntry("a", "file"), fileEntry("a/b", "inner")},
      {fileEntry("good.txt", "fine"), fileEntry("a/b/c", "inner"), fileEntry("a/b", "file")},
      {fileEntry("good.txt", "fine"), special("a/", AE_IFDIR), fileEntry("a", "file")},
  };
  for (const auto& entries : cases) {
    // Index 0 is good.txt in each case, so the label is made from the two names that clash.
    SCOPED_TRACE(entries[1].name + " + " + entries[2].name);
    TempDir dir;
    LogCapture log;
    ArchiveResult r = extractArchive(rawArchive(entries), dir.path().string());
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("is both a file and a folder"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

TEST(Archive, WhatIsInTheFolderIsCheckedBeforeAnyWrite) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing and get both
    // folders as arguments.
    void (*prepare)(const fs::path& folder, const fs::path& outside);
    const char* entry;
    const char* reason;
  };
  const Case cases[] = {
      {"link to a folder outside",
       [](const fs::path& f, const fs::path& o) { fs::create_directory_symlink(o, f / "sub"); },
       "sub/deeper/x.txt", "a link in the folder is in the way"},
      {"file where a folder goes",
       [](const fs::path& f, const fs::path&) { std::ofstream(f / "sub") << "mine"; },
       "sub/deeper/x.txt", "a file is in the way"},
      {"folder where the file goes",
       [](const fs::path& f, const fs::path&) { fs::create_directories(f / "sub/deeper/x.txt"); },
       "sub/deeper/x.txt", "a folder is in the way"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir outside, dir;
    c.prepare(dir.path(), outside.path());
    const auto before = listFiles(dir.path());
    LogCapture log;
    ArchiveResult r =
        extractArchive(makeTarGz({{"a/first.txt", toBytes("1")}, {c.entry, toBytes("x")}}).bytes,
                       dir.path().string());
    EXPECT_FALSE(r);
    EXPECT_EQ(r.entry, c.entry);
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    EXPECT_EQ(listFiles(dir.path()), before) << "nothing was created, not even a folder";
    EXPECT_TRUE(fs::is_empty(outside.path()));
  }
}
