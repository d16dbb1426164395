/*
 * Names a temporary folder after the process, suite and test, so that tests running in parallel do
 * not share files, and creates it empty before the test body runs.
 */
#pragma once
// A scratch folder for asset files, removed with the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Scrivio::InkMatch::testing
{

class AssetDir : public ::testing::Test
{
protected:
    AssetDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("inkmatch-assets-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AssetDir() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }

    std::filesystem::path Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = dir / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path dir;
};

} // namespace Scrivio::InkMatch::testing
