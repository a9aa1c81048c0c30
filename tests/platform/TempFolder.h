#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/Files.h"

namespace xui::testing {

// A fresh folder of the test's own under /tmp, deleted with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = "/tmp/xui-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "no temporary folder";
    }
    ~TempFolder() {
        if (!path_.empty())
            Remove(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    static void Remove(const std::string& path) {
        std::vector<std::string> names;
        if (platform::ListFolder(path, &names)) {
            for (const std::string& name : names) {
                const std::string entry = path + "/" + name;
                platform::MakeWritable(entry);
                if (!platform::RemoveFile(entry))
                    Remove(entry);
            }
        }
        platform::RemoveEmptyFolder(path);
    }
    std::string path_;
};

// Writes bytes to a file, replacing it (test set-up only).
inline void PutFile(const std::string& path, std::string_view bytes) {
    ASSERT_TRUE(platform::WriteFileAtomic(path, bytes)) << path;
}

// The bytes of a file; empty when it cannot be read.
inline std::string GetFile(const std::string& path) {
    std::string content;
    platform::ReadWholeFile(path, &content);
    return content;
}

}  // namespace xui::testing
