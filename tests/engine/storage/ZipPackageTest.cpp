/*
 * Checks that unpacking a zip either merges the whole package into the destination or fails and
 * leaves the destination as it was. Each test builds a package with makeZip, or damages one byte
 * by byte, and unpacks it over a small tree that SetUp has prepared. Refusals are judged by the
 * error code and by comparing listings of the tree before and after. The destination's parent is
 * also searched for anything left behind.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "ZipTestUtil.h"
#include "engine/storage/ZipPackage.h"

using engine::unpackZip;
using engine::UnzipError;
using enginetest::makeZip;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::writeFile;
using enginetest::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Sorted because directory iteration has no fixed order and the lists are compared directly. They
// hold names only, so a changed file content would not show; a missing root gives an empty list.
std::vector<std::string> listTree(const fs::path& root) {
    std::vector<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

class ZipPackageTest : public ::testing::Test {
protected:
    // writeFile creates the parent directories, so the destination exists before every test.
    void SetUp() override {
        writeFile(dest() / "res/old.txt", "old");
        writeFile(dest() / "res/ui/login.json", "old login");
    }
    // The destination sits one level down so that its siblings can be listed. The zip lies outside
    // that parent and is never counted as a leftover.
    fs::path dest() const { return tmp_ / "parent" / "dl"; }
    fs::path zip() const { return tmp_ / "pkg.zip"; }
    // What the destination's parent holds besides the destination.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp_ / "parent"))
            if (e.path() != dest()) out.push_back(e.path().filename().string());
        return out;
    }

    TempDir tmp_;
};

TEST_F(ZipPackageTest, UnpacksAndMergesIntoTheDestination) {
    // The explicit length of 7 keeps the zero byte and the two bytes after it, which a C-string
    // constructor would drop.
    const std::string binary("\x89PNG\0\xff\x01", 7);
    makeZip(zip(), {
                       {"res/", "", std::nullopt, true},
                       {"res/ui/login.json", "new login"},
                       {"res/img/icon.png", binary, 0100644u},
                       {"src/main.lua", std::string(300000, 'a')},
                       {"./top.txt", "top"},
                   });
    auto r = unpackZip(zip(), dest());
    ASSERT_TRUE(r) << r.message;
    // Five entries went in, but the directory entry is not counted as a file.
    EXPECT_EQ(r.files, 4u);
    EXPECT_EQ(readFile(dest() / "res/ui/login.json"), "new login");
    EXPECT_EQ(readFile(dest() / "res/img/icon.png"), binary);
    EXPECT_EQ(readFile(dest() / "src/main.lua"), std::string(300000, 'a'));
    EXPECT_EQ(readFile(dest() / "top.txt"), "top");
    EXPECT_EQ(readFile(dest() / "res/old.txt"), "old");  // merged, not replaced
    EXPECT_TRUE(leftovers().empty());

    // Into a destination that does not exist yet.
    auto fresh = unpackZip(zip(), tmp_ / "parent" / "new");
    ASSERT_TRUE(fresh) << fresh.message;
    EXPECT_EQ(readFile(tmp_ / "parent/new/top.txt"), "top");
}

TEST_F(ZipPackageTest, ReplacesALinkInTheDestinationInsteadOfFollowingIt) {
    writeFile(tmp_ / "outside/login.json", "outside");
    // SetUp made res/ui a real directory, which has to go before a link can take its name.
    fs::remove_all(dest() / "res/ui");
    fs::create_directory_symlink(tmp_ / "outside", dest() / "res/ui");
    makeZip(zip(), {{"res/ui/login.json", "new login"}});
    auto r = unpackZip(zip(), dest());
    ASSERT_TRUE(r) << r.message;
    EXPECT_FALSE(fs::is_symlink(dest() / "res/ui"));
    EXPECT_EQ(readFile(dest() / "res/ui/login.json"), "new login");
    // Writing through the link would have changed this file, since it has the same name as the
    // packaged one.
    EXPECT_EQ(readFile(tmp_ / "outside/login.json"), "outside");
}

TEST_F(ZipPackageTest, UnsafeEntriesAreRefusedAndNothingIsWritten) {
    const std::vector<std::string> before = listTree(dest());
    struct Case {
        const char* what;
        ZipEntry bad;
    };
    // The octal modes carry the Unix file type in their upper digits: 0120000 is a symbolic link
    // and 0010000 a named pipe.
    const Case cases[] = {
        {"parent", {"../x", "evil"}},
        {"absolute", {"/tmp/abs", "evil"}},
        {"nested parent", {"res/../../x", "evil"}},
        {"backslash parent", {"..\\x", "evil"}},
        {"drive", {"C:/x", "evil"}},
        {"symlink", {"res/link", "/etc/passwd", 0120777u}},
        {"fifo", {"res/fifo", "", 0010644u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good entry first: it must not be written either.
        makeZip(zip(), {{"res/good.txt", "good"}, c.bad});
        auto r = unpackZip(zip(), dest());
        EXPECT_EQ(r.error, UnzipError::UnsafeEntry) << r.message;
        // The cases share one destination, so each comparison also confirms that the earlier
        // refusals changed nothing.
        EXPECT_EQ(listTree(dest()), before);
        EXPECT_TRUE(leftovers().empty());
    }
    EXPECT_FALSE(fs::exists(tmp_ / "x"));
    // From parent/dl, both "../x" and "res/../../x" resolve to parent/x.
    EXPECT_FALSE(fs::exists(tmp_ / "parent" / "x"));
}

TEST_F(ZipPackageTest, DamagedOrOversizedPackagesFail) {
    const std::vector<std::string> before = listTree(dest());

    writeFile(zip(), "PK\x03\x04 definitely not a zip");
    EXPECT_EQ(unpackZip(zip(), dest()).error, UnzipError::OpenFailed);
    EXPECT_EQ(unpackZip(tmp_ / "missing.zip", dest()).error, UnzipError::OpenFailed);

    // Flip one byte of a stored entry's data: the CRC check must catch it.
    const std::string payload(5000, 'p');
    // The second entry is stored uncompressed so that its payload can be found in the archive. The
    // first is sound, so the final listing also shows that it was not left behind when the second
    // failed.
    makeZip(zip(), {{"res/a.txt", "fine"}, {"res/b.txt", payload, std::nullopt, false, true}});
    std::string bytes = readFile(zip());
    const auto at = bytes.find(payload);
    ASSERT_NE(at, std::string::npos);
    // Only payload data changes and the archive's structure stays intact, so the package still
    // opens and the failure comes from reading the entry.
    bytes[at + 100] = 'q';
    writeFile(zip(), bytes);
    EXPECT_EQ(unpackZip(zip(), dest()).error, UnzipError::ReadFailed);

    // Cut short.
    makeZip(zip(), {{"res/a.txt", std::string(10000, 'a')}});
    bytes = readFile(zip());
    // The record that ends a zip is at least 22 bytes long, so cutting 30 removes its start. The
    // test asks for a failure without fixing which one.
    writeFile(zip(), bytes.substr(0, bytes.size() - 30));
    EXPECT_NE(unpackZip(zip(), dest()).error, UnzipError::None);

    makeZip(zip(), {{"res/a.txt", std::string(600, 'a')}, {"res/b.txt", std::string(600, 'b')}});
    // Each file is 600 bytes and fits alone, but together they make 1200, so the limit applies to
    // the total. A limit of exactly 1200 is accepted below, in another directory so that dest()
    // stays comparable.
    EXPECT_EQ(unpackZip(zip(), dest(), 1000).error, UnzipError::TooLarge);
    EXPECT_TRUE(unpackZip(zip(), tmp_ / "parent" / "ok", 1200));

    EXPECT_EQ(listTree(dest()), before);
}

}  // namespace
