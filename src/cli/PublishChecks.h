// The checks a release should pass before its files are published: what the
// main executable says against the project, What's New text that the
// updater would show wrongly or not at all, addresses, the tool's files and
// the product GUID.
#pragma once

#include "core/ProductSettings.h"

#include <span>
#include <string>
#include <vector>

namespace tarvel::cli {

enum class FindingLevel { Error, Warning, Note };

struct Finding {
    std::string Id; // stable, for scripts: "version-mismatch"
    FindingLevel Level;
    std::u16string Field;      // the project key concerned, or the tool file
    std::string Message;       // one line, UTF-8
    std::vector<size_t> Lines; // What's New lines concerned, from 1
};

struct PublishCheckInput {
    TProductSettings Settings; // as the window shows them for the tool's languages
    std::u16string ToolFolder; // ending in a separator
    unsigned CodePage = 1252;  // the ANSI code page update.txt is written with
};

std::vector<Finding> RunPublishChecks(const PublishCheckInput& input);

// Every check by its id, with its level and what it finds, for the help and
// for --skip.
struct PublishCheck {
    const char* Id;
    const char* Level;
    const char* Finds;
};
std::span<const PublishCheck> PublishCheckIds();

const char* LevelName(FindingLevel level);

// Two version texts name the same version: numbers compared component by
// component with missing trailing components as 0 ("1.4" is "1.4.0.0"),
// anything else as text without regard to case.
bool SameVersion(std::u16string_view a, std::u16string_view b);

// {8-4-4-4-12 hexadecimal digits}.
bool IsGuidForm(std::u16string_view text);

} // namespace tarvel::cli
