#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// A fresh folder of its own under the temporary folder, removed with all it
// holds when the helper goes: at the end of the test or fixture that owns it,
// whether the test passed, failed or threw.
//   TestTempDir dir("wg-masks");          // /tmp/wg-masks-XXXXXX
//   write(dir / "a.txt"); use(dir.str());
class TestTempDir {
public:
    explicit TestTempDir(const std::string& prefix = "wg-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder " + pattern);
        path_ = name.data();
    }
    ~TestTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
