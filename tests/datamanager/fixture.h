// Small CSV fixtures in a temporary resource root, for the table tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/fixture.h"
#include "support/temp_roots.h"

namespace tabletest {

class TableTest : public testsupport::Fixture<testsupport::TempRoots> {
protected:
    void SetUp() override { std::filesystem::create_directories(root_ / "res" / "CSV"); }

    // Writes CSV/<name>: the header line, the type line, two free lines, then the data lines.
    void table(const std::string& name, const std::string& header, const std::string& types,
               std::initializer_list<std::string> rows) const {
        std::string text = header + "\n" + types + "\nfixture\nfixture\n";
        for (const auto& r : rows) text += r + "\n";
        std::ofstream out(root_ / "res" / "CSV" / name, std::ios::binary);
        out << text;
    }
};

}  // namespace tabletest
