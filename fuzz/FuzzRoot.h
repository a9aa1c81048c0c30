#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

// A throw-away install root for a fuzz target (<root>/bin, <root>/Data/PublishData/UI), made
// once and removed when the process exits. It lies in memory where a memory file system is
// mounted: settings writes flush to disk, which would cost a disk's time for every input.
class FuzzRoot {
public:
    FuzzRoot() {
        char memory[] = "/dev/shm/xui-fuzz-XXXXXX";
        char temporary[] = "/tmp/xui-fuzz-XXXXXX";
        const char* made = ::mkdtemp(memory);
        if (made == nullptr)
            made = ::mkdtemp(temporary);
        if (made == nullptr)
            abort();
        root_ = made;
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(root_ / "Data" / "PublishData" / "UI");
        Remove() = root_;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Remove(), ignored);
        });
    }
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Bin() const { return root_ / "bin"; }

    // Runs the input in <root>/bin, the working folder a host runs in, and goes back to the
    // fuzzer's folder afterwards so its own files land where it was started.
    class InBin {
    public:
        explicit InBin(const FuzzRoot& root) : started_(std::filesystem::current_path()) {
            std::filesystem::current_path(root.Bin());
        }
        ~InBin() { std::filesystem::current_path(started_); }

    private:
        std::filesystem::path started_;
    };

private:
    static std::filesystem::path& Remove() {
        static std::filesystem::path* path = new std::filesystem::path;
        return *path;
    }
    std::filesystem::path root_;
};

// Writes bytes to a file, replacing it.
inline void WriteFuzzFile(const std::filesystem::path& path, const void* data, size_t size) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}
