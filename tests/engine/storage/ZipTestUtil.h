#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

struct ZipEntry {
    std::string name{};
    std::string data{};
    std::optional<unsigned> unixMode{};  // e.g. 0120777 for a symbolic link
    bool directory = false;
    bool stored = false;  // no compression, so the bytes can be found in the file
};

// Writes a zip with libzip; the test fails when it cannot.
inline void makeZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(za, nullptr) << "zip_open " << err;
    for (const ZipEntry& e : entries) {
        zip_int64_t idx;
        if (e.directory) {
            idx = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip copies nothing until zip_close; the entries outlive it.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            ASSERT_NE(src, nullptr);
            idx = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (idx < 0) zip_source_free(src);
        }
        ASSERT_GE(idx, 0) << e.name << ": " << zip_strerror(za);
        const auto i = static_cast<zip_uint64_t>(idx);
        if (e.stored) zip_set_file_compression(za, i, ZIP_CM_STORE, 0);
        if (e.unixMode) zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, zip_uint32_t{*e.unixMode} << 16);
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

}  // namespace enginetest
