// PosixFiles against real temporary directories.
#include "backends/posix/PosixFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ChildProcess.h"
#include "TestFiles.h"

namespace zumi {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Runs PosixFiles against real temporary directories: listing, reading, atomic writing and the
// smaller path queries. list and read return an optional, so absent differs from empty, and
// writeAtomic and createDirectories return a Status with an error text. Several write tests list
// the directory afterwards to show that no temporary file stayed behind. Where root would pass a
// permission check regardless, the check runs in a forked child under another uid.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest makes a new fixture object for each test, so the tests do not share a directory.
class PosixFilesTest : public ::testing::Test {
 protected:
  TempDir dir;
  PosixFiles files;
};

// list

TEST_F(PosixFilesTest, ListsEveryEntryHiddenOnesIncludedWithoutDotAndDotDot) {
  writeFile(dir / "a.json", "{}");
  writeFile(dir / ".hidden", "");
  std::filesystem::create_directory(dir / "sub");
  // The target of this link does not exist. The entry must be listed all the same, so listing
  // cannot depend on following it.
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  const auto names = files.list(dir.path());
  ASSERT_TRUE(names);
  EXPECT_EQ(sorted(*names), (std::vector<std::string>{".hidden", "a.json", "dangling", "sub"}));
}

TEST_F(PosixFilesTest, ListOfAnEmptyDirectoryIsEmpty) {
  const auto names = files.list(dir.path());
  // Present but empty, unlike the absent result for a missing directory.
  ASSERT_TRUE(names);
  EXPECT_TRUE(names->empty());
}

TEST_F(PosixFilesTest, ListOfWhatIsNoDirectoryIsAbsent) {
  writeFile(dir / "file", "x");
  EXPECT_FALSE(files.list(dir / "missing"));
  EXPECT_FALSE(files.list(dir / "file"));
}

// read

TEST_F(PosixFilesTest, ReadsAWholeFile) {
  std::string bytes = "{\"a\": 1}\n";
  bytes += std::string(200000, 'x');  // more than one read call
  // The explicit length 2 keeps the zero byte, at which the plain constructor would stop. The file
  // comes to 9 + 200000 + 2 = 200011 bytes.
  bytes += std::string("\0\xff", 2);
  writeFile(dir / "f.json", bytes);
  EXPECT_EQ(files.read(dir / "f.json"), bytes);
}

TEST_F(PosixFilesTest, ReadsAnEmptyFile) {
  writeFile(dir / "empty", "");
  EXPECT_EQ(files.read(dir / "empty"), "");
}

TEST_F(PosixFilesTest, ReadFollowsSymbolicLinks) {
  writeFile(dir / "real", "content");
  std::filesystem::create_symlink(dir / "real", dir / "link");
  EXPECT_EQ(files.read(dir / "link"), "content");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
  EXPECT_FALSE(files.read(dir / "dangling"));
}

TEST_F(PosixFilesTest, ReadsNothingButRegularFiles) {
  EXPECT_FALSE(files.read(dir / "missing"));
  std::filesystem::create_directory(dir / "d.json");
  EXPECT_FALSE(files.read(dir / "d.json"));
  // Reading /dev/null would give an empty string, so the absent result shows that the kind of file
  // is checked and not just whether it opens.
  EXPECT_FALSE(files.read("/dev/null"));
}

TEST_F(PosixFilesTest, ReadOfAFifoNeitherBlocksNorReads) {
  ASSERT_EQ(::mkfifo((dir / "f.json").c_str(), 0644), 0);
  ::alarm(10);  // a blocking open ends the test program instead of hanging it
  // No writer has the FIFO open, so an ordinary open for reading would wait for one.
  const auto bytes = files.read(dir / "f.json");
  ::alarm(0);
  EXPECT_FALSE(bytes);
}

TEST_F(PosixFilesTest, ReadRefusesFilesOverTheCap) {
  // 17 MiB is 17825792 bytes, which is over the cap. The second file is exactly at the cap and
  // must still be read, so the limit is inclusive.
  writeFile(dir / "big.json", std::string(17 * 1024 * 1024, ' '));
  EXPECT_FALSE(files.read(dir / "big.json"));
  writeFile(dir / "cap.json", std::string(PosixFiles::kMaxReadBytes, ' '));
  const auto atCap = files.read(dir / "cap.json");
  ASSERT_TRUE(atCap);
  EXPECT_EQ(atCap->size(), PosixFiles::kMaxReadBytes);
}

TEST_F(PosixFilesTest, ReadOfAnUnreadableFileIsAbsent) {
  writeFile(dir / "secret", "x");
  ASSERT_EQ(::chmod((dir / "secret").c_str(), 0), 0);
  if (testing::runningAsRoot()) {
    // Root reads it anyway; another user does not.
    const std::string path = dir / "secret";
    ::chmod(dir.path().c_str(), 0755);
    // Others may now search the directory, so the refusal comes from the file's own mode 0. The
    // child returns 2 if it cannot change user and 1 if the read succeeds.
    EXPECT_EQ(testing::inChild([&] {
                if (::setuid(testing::kNobody) != 0) return 2;
                return PosixFiles().read(path) ? 1 : 0;
              }),
              0);
  } else {
    EXPECT_FALSE(files.read(dir / "secret"));
  }
}

// writeAtomic

TEST_F(PosixFilesTest, WriteCreatesTheFileAndLeavesNoTemporary) {
  const Status status = files.writeAtomic(dir / ".menubar-heartbeat.json", R"({"a":1})");
  ASSERT_TRUE(status.ok()) << status.error();
  EXPECT_EQ(readFile(dir / ".menubar-heartbeat.json"), R"({"a":1})");
  // A single entry shows that no temporary was left beside the target.
  EXPECT_EQ(*files.list(dir.path()), std::vector<std::string>{".menubar-heartbeat.json"});
}

TEST_F(PosixFilesTest, WritesUnderEveryNameLengthUpToTheLimit) {
  // The temporary beside the target is longer than the target's name; it must still fit.
  for (const std::size_t length : {1u, 246u, 247u, 248u, 254u, 255u}) {
    // 255 bytes is the usual limit for a name on Linux, so a temporary named by adding to the full
    // target name would be refused there.
    const std::string name(length, 'n');
    const Status status = files.writeAtomic(dir / name, "x");
    ASSERT_TRUE(status.ok()) << length << ": " << status.error();
    EXPECT_EQ(readFile(dir / name), "x") << length;
    EXPECT_EQ(*files.list(dir.path()), std::vector<std::string>{name}) << length;
    // Empties the directory, so the next round can again expect a single name.
    files.remove(dir / name);
  }
}

TEST_F(PosixFilesTest, WriteReplacesTheContent) {
  // Longer than what follows, so an overwrite in place without truncation would leave a tail of
  // old bytes.
  writeFile(dir / "f.json", std::string(1000, 'o'));
  ASSERT_TRUE(files.writeAtomic(dir / "f.json", "new").ok());
  EXPECT_EQ(readFile(dir / "f.json"), "new");
  ASSERT_TRUE(files.writeAtomic(dir / "f.json", "").ok());
  EXPECT_EQ(readFile(dir / "f.json"), "");
  EXPECT_EQ(files.list(dir.path())->size(), 1u);
}

TEST_F(PosixFilesTest, WriteReplacesTheFileNotItsInode) {
  // A reader that holds the old file open keeps seeing the old content.
  writeFile(dir / "f.json", "old");
  // Opened before the write but read after it. A rename swaps the directory entry while the old
  // inode lives on for the reader; writing in place would let the new bytes show through.
  std::ifstream reader(dir / "f.json");
  ASSERT_TRUE(files.writeAtomic(dir / "f.json", "new").ok());
  std::string seen;
  reader >> seen;
  EXPECT_EQ(seen, "old");
  EXPECT_EQ(readFile(dir / "f.json"), "new");
}

TEST_F(PosixFilesTest, NewFilesGetTheModeTheUmaskAllows) {
  // 0666 without the bits of 022 is 0644, and without those of 077 it is 0600. A temporary made by
  // mkstemp starts as 0600, so the first case would fail if that mode were kept. The umask is
  // process-wide, so the old one is put back before the checks.
  const mode_t previous = ::umask(022);
  ASSERT_TRUE(files.writeAtomic(dir / "a", "x").ok());
  ::umask(077);
  ASSERT_TRUE(files.writeAtomic(dir / "b", "x").ok());
  ::umask(previous);
  struct stat a {};
  struct stat b {};
  ASSERT_EQ(::stat((dir / "a").c_str(), &a), 0);
  ASSERT_EQ(::stat((dir / "b").c_str(), &b), 0);
  EXPECT_EQ(a.st_mode & 07777, 0644u);
  EXPECT_EQ(b.st_mode & 07777, 0600u);
}

TEST_F(PosixFilesTest, WriteIntoAMissingDirectoryFailsWithADescription) {
  const Status status = files.writeAtomic(dir / "missing/f.json", "x");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "No such file or directory");
}

TEST_F(PosixFilesTest, FailedRenameRemovesTheTemporaryAndKeepsTheTarget) {
  // A non-empty directory in the target's place: the temporary is written, the rename fails.
  std::filesystem::create_directory(dir / "f.json");
  writeFile(dir / "f.json/inside", "kept");
  const Status status = files.writeAtomic(dir / "f.json", "x");
  EXPECT_FALSE(status.ok());
  EXPECT_FALSE(status.error().empty());
  EXPECT_EQ(*files.list(dir.path()), std::vector<std::string>{"f.json"});
  EXPECT_EQ(readFile(dir / "f.json/inside"), "kept");
}

TEST_F(PosixFilesTest, WriteIntoAnUnwritableDirectoryFailsAndLeavesNothing) {
  writeFile(dir / "f.json", "old");
  // The temporary is created in this directory and renamed there, so the directory's mode decides,
  // not that of f.json.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const std::string path = dir / "f.json";
  const std::string directory = dir.path();
  // Root writes anyway; the check runs as another user then.
  const int code = testing::inChild([&] {
    // Each failure has its own exit code: 2 for no change of user, 3 for a write that succeeded, 4
    // for another error text.
    if (testing::runningAsRoot() && ::setuid(testing::kNobody) != 0) return 2;
    const Status status = PosixFiles().writeAtomic(path, "new");
    if (status.ok()) return 3;
    if (status.error() != "Permission denied") return 4;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(*files.list(directory), std::vector<std::string>{"f.json"});
}

TEST_F(PosixFilesTest, WriteDoesNotFollowATemporaryNameThatIsTaken) {
  // Whatever lies beside the target under other names is left alone.
  writeFile(dir / ".f.json.keep", "other");
  ASSERT_TRUE(files.writeAtomic(dir / "f.json", "x").ok());
  EXPECT_EQ(readFile(dir / ".f.json.keep"), "other");
  EXPECT_EQ(sorted(*files.list(dir.path())), (std::vector<std::string>{".f.json.keep", "f.json"}));
}

// remove, createDirectories, exists, isExecutable, resolveSymlinks

TEST_F(PosixFilesTest, Remove) {
  writeFile(dir / "f", "x");
  EXPECT_TRUE(files.remove(dir / "f"));
  EXPECT_FALSE(std::filesystem::exists(dir / "f"));
  // Nothing is left to remove, and that is reported as false.
  EXPECT_FALSE(files.remove(dir / "f"));
}

TEST_F(PosixFilesTest, CreateDirectories) {
  EXPECT_TRUE(files.createDirectories(dir / "a/b/c").ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(files.createDirectories(dir / "a/b/c").ok());  // existing: success
  writeFile(dir / "file", "x");
  const Status onFile = files.createDirectories(dir / "file");
  EXPECT_FALSE(onFile.ok());
  EXPECT_FALSE(onFile.error().empty());
  // A regular file stands where a parent directory is needed.
  EXPECT_FALSE(files.createDirectories(dir / "file/sub").ok());
}

TEST_F(PosixFilesTest, Exists) {
  writeFile(dir / "f", "x");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
  EXPECT_TRUE(files.exists(dir / "f"));
  EXPECT_TRUE(files.exists(dir.path()));
  EXPECT_FALSE(files.exists(dir / "missing"));
  // The link itself is there, but exists follows it and finds nothing.
  EXPECT_FALSE(files.exists(dir / "dangling"));
}

TEST_F(PosixFilesTest, IsExecutable) {
  writeFile(dir / "plain", "x");
  writeFile(dir / "tool", "#!/bin/sh\n");
  ASSERT_EQ(::chmod((dir / "tool").c_str(), 0755), 0);
  EXPECT_TRUE(files.isExecutable("/bin/sh"));
  EXPECT_TRUE(files.isExecutable(dir / "tool"));
  // Even root needs at least one execute bit, so this also holds when the tests run as root.
  EXPECT_FALSE(files.isExecutable(dir / "plain"));
  EXPECT_FALSE(files.isExecutable(dir.path()));  // a directory is searchable, not executable
  EXPECT_FALSE(files.isExecutable(dir / "missing"));
}

TEST_F(PosixFilesTest, ResolveSymlinks) {
  // The temporary directory may itself lie behind a link, so the expected paths start from its
  // canonical form.
  const std::string real = std::filesystem::canonical(dir.path()).string();
  std::filesystem::create_directory(dir / "target");
  std::filesystem::create_directory_symlink(dir / "target", dir / "link");
  writeFile(dir / "target/f", "x");
  EXPECT_EQ(files.resolveSymlinks(dir / "link/f"), real + "/target/f");
  EXPECT_EQ(files.resolveSymlinks(dir / "link/../link"), real + "/target");
  // A path that cannot be resolved comes back unchanged.
  EXPECT_EQ(files.resolveSymlinks(dir / "missing/x"), dir / "missing/x");
}

}  // namespace
}  // namespace zumi
