// The files held in memory: reading, and what the batch's operations do to them.
#include "platform/memory_files.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace standwave {
namespace {

constexpr Location kHere{1, 1};

int faultCodeOf(const auto& operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    return static_cast<int>(fault.code);
  }
  return 0;
}

TEST(MemoryFiles, WriteBesideThenRenameOverTheName) {
  MemoryFiles files;
  files.contents["r.txt"] = "old";
  const FileIdentity old = files.checkReplaceable("r.txt", kHere);
  EXPECT_TRUE(sameFile(old, files.identify("r.txt")));
  FileIdentity created;
  std::unique_ptr<WritableFile> file = files.createNew("r.txt.new", kHere, created);
  file->write("new", 3, kHere);
  file->sync(kHere);
  file->close(kHere);
  EXPECT_EQ(files.contents.at("r.txt"), "old");  // the name keeps its file until the rename
  EXPECT_TRUE(files.rename("r.txt.new", "r.txt", kHere));
  EXPECT_EQ(files.contents.at("r.txt"), "new");
  EXPECT_FALSE(files.contents.contains("r.txt.new"));
  EXPECT_FALSE(files.rename("r.txt.new", "r.txt", kHere));  // gone: nothing to put in place
  std::unique_ptr<ReadableFile> read = files.openForReading("./r.txt", kHere, created);
  std::array<unsigned char, 2> block{};
  EXPECT_EQ(read->read(block.data(), block.size(), kHere), 2U);  // a block at a time, as a file is read
  EXPECT_EQ(read->read(block.data(), block.size(), kHere), 1U);
  EXPECT_EQ(read->read(block.data(), block.size(), kHere), 0U);
  EXPECT_FALSE(read->sharesStandardInput());
  files.remove("r.txt");
  EXPECT_FALSE(files.contents.contains("r.txt"));
  EXPECT_FALSE(files.checkReplaceable("none.txt", kHere).regular);
  // Where no file can be made, as on disk: the folder itself (5), a missing folder (3).
  EXPECT_EQ(faultCodeOf([&] { files.checkReplaceable(".", kHere); }), 5);
  EXPECT_EQ(faultCodeOf([&] { files.createNew("a/../n.txt", kHere, created); }), 3);
}

}  // namespace
}  // namespace standwave
