// Creating update.txt from a large What's New text. Three ways side by side
// in one run: the bytes built in memory alone; the operation as it is, the
// bytes and one atomic replace of the file; and the two writes the file
// used to take with the legacy lines (the INI part written, read back and
// written again with the lines in front), from the same building blocks.
// Two sizes each, so that the growth with the number of lines shows.
#include "generators/UpdateTxt.h"

#include "core/IniFiles.h"
#include "core/TextFiles.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include "UpdateTxtDoubles.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace tarvel;
using tarvel::bench::FixedPathDialogs;

namespace {

// `lines` lines in `versions` sections: a header, the notes, and an empty
// line between versions, as a vendor writes them.
std::vector<std::u16string> WhatsNew(int lines, int versions) {
    std::vector<std::u16string> text;
    text.reserve(static_cast<size_t>(lines));
    const int perVersion = lines / versions;
    for (int v = 0; v < versions; ++v) {
        text.push_back(u"[" + U16(std::to_string(versions - v) + ".0") + u"]");
        for (int k = 1; k < perVersion - 1; ++k)
            text.push_back(u"Fixed issue " + U16(std::to_string(v * perVersion + k)) +
                           u" in the export of reports (caf\u00e9 = ok)");
        text.push_back(u"");
    }
    return text;
}

UpdateTxtRequest Request(const benchmark::State& state) {
    ::setenv("TARVEL_ACP", "1252", 1);
    UpdateTxtRequest request;
    request.UpdateUrl = u"https://www.host.test/files/update.txt";
    request.NewVersion = u"5.2";
    request.DownloadLink = u"https://www.host.test/files/setup.exe";
    request.WhatsNewLines =
        WhatsNew(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    request.WhatsNewEmpty = false;
    request.SupportOldVer = state.range(2) != 0;
    request.WindowCaption = u"Tarvel Updater Pro 5.2 - Configuration Tool";
    return request;
}

// A folder of its own for the file, removed afterwards.
struct Folder {
    Folder() { std::filesystem::create_directories(Path); }
    ~Folder() { std::filesystem::remove_all(Path); }
    std::filesystem::path Path = std::filesystem::temp_directory_path() / "tarvel_bench_update_txt";
    std::string File() const { return (Path / "update.txt").string(); }
};

void BM_UpdateTxtBytes(benchmark::State& state) {
    const UpdateTxtRequest request = Request(state);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = UpdateTxtBytes(request);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CreateUpdateTxt(benchmark::State& state) {
    const UpdateTxtRequest request = Request(state);
    const Folder folder;
    FixedPathDialogs dialogs(U16(folder.File()));
    for (auto _ : state)
        CreateUpdateTxt(request, dialogs);
    if (dialogs.Saved != static_cast<int>(state.iterations()))
        state.SkipWithError("update.txt was not saved");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.File()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The file as it used to be made: the old file deleted, the INI part
// written, then read back and written again with the legacy lines.
void BM_TwoWritesAsBefore(benchmark::State& state) {
    const UpdateTxtRequest request = Request(state);
    const Folder folder;
    const std::u16string name = U16(folder.File());
    for (auto _ : state) {
        if (FileExists(name))
            static_cast<void>(DeleteFile(name));
        TMemIniFile ini(name);
        WriteUpdateDocument(ini, request);
        ini.UpdateFile();
        if (!request.SupportOldVer)
            continue;
        TextLines file;
        file.LoadFromFile(name);
        std::vector<std::u16string> legacy = LegacyLines(request);
        file.Lines.insert(file.Lines.begin(), legacy.begin(), legacy.end());
        file.SaveToFile(name);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.File()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arguments: lines, versions, legacy lines.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({5000, 50, 0})
        ->Args({50000, 500, 0})
        ->Args({5000, 50, 1})
        ->Args({50000, 500, 1})
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_UpdateTxtBytes)->Apply(Sizes);
BENCHMARK(BM_CreateUpdateTxt)->Apply(Sizes);
BENCHMARK(BM_TwoWritesAsBefore)->Apply(Sizes);

BENCHMARK_MAIN();
