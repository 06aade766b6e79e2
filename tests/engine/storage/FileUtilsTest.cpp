/*
 * Checks FileUtils on a real directory tree that the fixture builds anew for each test. Reading
 * walks an ordered list of search paths and takes the first that holds the file, while creating,
 * writing and removing resolve relative paths against the writable directory. The removal tests
 * place files next to that directory and links inside it, then confirm that nothing beyond its
 * boundary is lost.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/storage/FileUtils.h"

using engine::FileUtils;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

// root/ is the packaged resource root; home/dl/ the writable directory, with
// outside/ beside it holding files that must never be deleted.
class FileUtilsTest : public ::testing::Test {
protected:
    FileUtilsTest() : files_(tmp_ / "root", tmp_ / "home" / "dl") {
        // login.json exists in both places with different text, so its content tells which search
        // path answered.
        writeFile(tmp_ / "root/res/ui/login.json", "packaged");
        writeFile(tmp_ / "root/res/only-root.txt", "root");
        writeFile(tmp_ / "home/dl/res/ui/login.json", "downloaded");
        writeFile(tmp_ / "home/dl/sub/deep/file.txt", "x");
        writeFile(tmp_ / "home/keep.txt", "keep");
        writeFile(tmp_ / "outside/precious.txt", "precious");
    }

    TempDir tmp_;
    // Built from paths under tmp_, so it must stay declared after it.
    FileUtils files_;
};

TEST_F(FileUtilsTest, DownloadDirectoryShadowsTheRoot) {
    EXPECT_EQ(files_.getStringFromFile("res/ui/login.json"), "packaged");
    files_.addSearchPathFront(files_.writablePath());
    ASSERT_EQ(files_.searchPaths().size(), 2u);
    EXPECT_EQ(files_.searchPaths().back(), files_.resourceRoot());

    EXPECT_EQ(files_.getStringFromFile("res/ui/login.json"), "downloaded");
    EXPECT_EQ(files_.fullPathForFilename("res/ui/login.json"), (tmp_ / "home/dl/res/ui/login.json").string());
    EXPECT_EQ(files_.getStringFromFile("res/only-root.txt"), "root");

    EXPECT_TRUE(files_.isFileExist("res/only-root.txt"));
    EXPECT_FALSE(files_.isFileExist("res/missing.png"));
    EXPECT_FALSE(files_.isFileExist("res/ui"));  // a directory is not a file
    EXPECT_EQ(files_.fullPathForFilename("res/missing.png"), "");
    EXPECT_EQ(files_.getStringFromFile("res/missing.png"), std::nullopt);

    const std::string abs = (tmp_ / "outside/precious.txt").string();
    EXPECT_EQ(files_.fullPathForFilename(abs), abs);
    // From the resource root this path does lead to the existing outside/precious.txt, so the
    // empty result comes from refusing the climb, not from a missing file.
    EXPECT_EQ(files_.fullPathForFilename("../outside/precious.txt"), "");

    // Adding it again keeps one entry at the front.
    files_.addSearchPathFront(tmp_ / "outside");
    // The list goes from dl, root to outside, dl, root and then to dl, outside, root: the old
    // entry is moved, not repeated.
    files_.addSearchPathFront(files_.writablePath());
    EXPECT_EQ(files_.searchPaths(),
              (std::vector<fs::path>{files_.writablePath(), tmp_ / "outside", files_.resourceRoot()}));
}

TEST_F(FileUtilsTest, RemoveDirectoryRefusesAnythingNotStrictlyInside) {
    const fs::path dl = files_.writablePath();
    // Some entries are spellings of the writable directory itself, others lead out of it:
    // sub/../../keep.txt goes down one level and up two, ending at home/keep.txt.
    const fs::path refused[] = {
        dl,
        dl / "",
        dl / ".",
        "",
        ".",
        "..",
        "../keep.txt",
        "sub/../..",
        "sub/../../keep.txt",
        dl / "sub/../../keep.txt",
        tmp_ / "outside",
        tmp_ / "home",
        "/",
    };
    for (const fs::path& p : refused) {
        EXPECT_FALSE(files_.removeDirectory(p)) << p;
    }
    EXPECT_TRUE(fs::exists(dl / "sub/deep/file.txt"));
    EXPECT_EQ(readFile(tmp_ / "home/keep.txt"), "keep");
    EXPECT_EQ(readFile(tmp_ / "outside/precious.txt"), "precious");
}

TEST_F(FileUtilsTest, RemoveDirectoryDeletesInsideButNeverFollowsLinks) {
    const fs::path dl = files_.writablePath();
    fs::create_directory_symlink(tmp_ / "outside", dl / "sub/link-out");
    fs::create_directory_symlink(tmp_ / "outside", dl / "top-link");

    // Reaching through a link is refused; the link itself is removed as a link.
    EXPECT_FALSE(files_.removeDirectory(dl / "top-link/precious.txt"));
    EXPECT_TRUE(fs::exists(tmp_ / "outside/precious.txt"));
    EXPECT_TRUE(files_.removeDirectory("top-link"));
    // symlink_status looks at the link and not its target, so a link left behind would be noticed
    // even if it dangled.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dl / "top-link")));

    // A tree holding a link: the tree goes, the link's target stays.
    EXPECT_TRUE(files_.removeDirectory(dl / "sub"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dl / "sub")));
    EXPECT_EQ(readFile(tmp_ / "outside/precious.txt"), "precious");
    EXPECT_TRUE(fs::exists(dl / "res/ui/login.json"));

    // A path that does not exist counts as removed.
    EXPECT_TRUE(files_.removeDirectory("not-there"));
}

TEST_F(FileUtilsTest, WritableRootReachedThroughALink) {
    // The writable directory is configured by a path through a link.
    fs::create_directory_symlink(tmp_ / "home", tmp_ / "home-link");
    FileUtils viaLink(tmp_ / "root", tmp_ / "home-link" / "dl");
    // Both spellings name the same directory, so comparing plain path text would miss one of them;
    // links have to be resolved first.
    EXPECT_FALSE(viaLink.removeDirectory(tmp_ / "home-link" / "dl"));
    EXPECT_FALSE(viaLink.removeDirectory(tmp_ / "home" / "dl"));
    EXPECT_TRUE(viaLink.removeDirectory(tmp_ / "home" / "dl" / "res"));
    EXPECT_TRUE(viaLink.removeDirectory(tmp_ / "home-link" / "dl" / "sub"));
    EXPECT_TRUE(fs::is_directory(tmp_ / "home/dl"));
    EXPECT_TRUE(fs::is_empty(tmp_ / "home/dl"));
    EXPECT_EQ(readFile(tmp_ / "home/keep.txt"), "keep");
}

TEST_F(FileUtilsTest, CreateAndWrite) {
    EXPECT_TRUE(files_.createDirectory("a/b/c"));
    EXPECT_TRUE(fs::is_directory(files_.writablePath() / "a/b/c"));
    EXPECT_TRUE(files_.createDirectory("a/b/c"));  // already there
    // The length is given because a plain C string would end at the zero byte, leaving x instead
    // of four bytes.
    const std::string bytes("x\0y\n", 4);
    EXPECT_TRUE(files_.writeStringToFile(bytes, "a/b/c/f.bin"));
    EXPECT_EQ(readFile(files_.writablePath() / "a/b/c/f.bin"), bytes);
    // Writing does not create missing parent directories.
    EXPECT_FALSE(files_.writeStringToFile("x", "no/such/dir/f.bin"));
}

}  // namespace
