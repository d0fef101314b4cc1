// The registry store with 100,000 keys (about 11 MB): parsing the file,
// opening a key as the start-up does (lock, read, parse) and storing the
// window's state as closing does (lock, read, parse, one atomic write),
// beside the INI document loading a file of the same text and size.
#include "core/IniFiles.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Unicode.h"
#include "store/RegistryState.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace tarvel;

namespace {

constexpr int kStoreKeys = 100000;

std::u16string keyName(int k) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "K%06d", k);
    return U16(buffer);
}

// A store of `keys` keys, each with one DWORD value, in the file's bytes.
const std::string& storeBytes(int keys) {
    static std::map<int, std::string> made;
    std::string& bytes = made[keys];
    if (bytes.empty()) {
        RegistryDocument document;
        document.Keys.reserve(static_cast<size_t>(keys));
        for (int k = 0; k < keys; ++k) {
            std::string n(4, '\0');
            for (int i = 0; i < 4; ++i)
                n[static_cast<size_t>(i)] = static_cast<char>((k >> (8 * i)) & 0xFF);
            document.Keys.push_back(
                {u"HKEY_CURRENT_USER\\Bench\\" + keyName(k), {{u"n", kRegDword, n}}});
        }
        bytes = FormatRegistryFile(document);
    }
    return bytes;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The store's folder for the benchmarks, holding the 100,000-key store.
const std::filesystem::path& configFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path f = std::filesystem::temp_directory_path() / "tarvel_bench_registry";
        std::filesystem::remove_all(f);
        ::setenv("XDG_CONFIG_HOME", f.c_str(), 1);
        return f;
    }();
    return folder;
}

void resetStore() {
    writeFile(configFolder() / "Oblenda" / "registry.reg", storeBytes(kStoreKeys));
}

class NoDialogs : public Dialogs {
  public:
    MessageAnswer ShowMessage(const MessageRequest&) override { return MessageAnswer::Ok; }
    std::optional<std::u16string> OpenFile(const OpenFileRequest&) override { return {}; }
    std::optional<std::u16string> SaveFile(const SaveFileRequest&) override { return {}; }
    std::optional<std::u16string> InputLine(const InputRequest&) override { return {}; }
    std::u16string WindowCaption() const override { return u"Tarvel Updater"; }
    std::u16string ApplicationTitle() const override { return u"Tarvel Updater"; }
};

void BM_RegistryParse(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::string& bytes = storeBytes(keys);
    for (auto _ : state) {
        RegistryParseResult parsed = ParseRegistryFile(bytes);
        if (!parsed.Document || parsed.Document->Keys.size() != static_cast<size_t>(keys))
            state.SkipWithError("the store did not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// A file edited by hand or by regedit's removals: every key listed, with
// a key below it, then every other key removed again, the keys below going
// with it.
void BM_RegistryParseRemovals(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n";
    for (int k = 0; k < keys; ++k)
        text += u"[HKEY_CURRENT_USER\\Bench\\" + keyName(k) + u"\\Below]\r\n\"n\"=dword:1\r\n";
    for (int k = 0; k < keys; k += 2)
        text += u"[-HKEY_CURRENT_USER\\Bench\\" + keyName(k) + u"]\r\n";
    const std::string bytes = "\xFF\xFE" + Utf16ToUtf16LE(text);
    for (auto _ : state) {
        RegistryParseResult parsed = ParseRegistryFile(bytes);
        if (!parsed.Document || parsed.Document->Keys.size() != static_cast<size_t>(keys / 2))
            state.SkipWithError("the removals went wrong");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The same text as an INI document: each key a section, each value an
// entry, in UTF-16 LE with its mark, so the file is the same size.
void BM_IniLoadSameText(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const std::string& bytes = storeBytes(keys);
    const std::filesystem::path file =
        configFolder() / ("same-text-" + std::to_string(keys) + ".ini");
    writeFile(file, bytes);
    const std::u16string path = U16(file.string());
    for (auto _ : state) {
        TMemIniFile ini(path, TextEncoding::Utf16LE);
        if (ini.ReadString(u"HKEY_CURRENT_USER\\Bench\\" + keyName(keys - 1), u"\"n\"", u"")
                .empty())
            state.SkipWithError("the INI document lacks the last key");
        benchmark::DoNotOptimize(ini);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// What the start-up does: open the tool's key and read from it.
void BM_RegistryStoreOpenKey(benchmark::State& state) {
    resetStore();
    const std::u16string key = u"Bench\\" + keyName(kStoreKeys / 2);
    for (auto _ : state) {
        std::optional<RegistryKey> opened = RegistryKey::Open(key);
        if (!opened || !opened->QueryValue(u"n"))
            state.SkipWithError("the key did not open");
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(storeBytes(kStoreKeys).size()));
}

// What closing the window does: the name and the placement, six values.
void BM_RegistryStoreSaveState(benchmark::State& state) {
    resetStore();
    NoDialogs dialogs;
    const WindowPlacement placement{false, 100, 80, 700, 723};
    for (auto _ : state)
        SaveRegistryState(u"Sample Editor", placement, dialogs);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(storeBytes(kStoreKeys).size()));
}

} // namespace

BENCHMARK(BM_RegistryParse)->Arg(10000)->Arg(kStoreKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryParseRemovals)->Arg(10000)->Arg(kStoreKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniLoadSameText)->Arg(10000)->Arg(kStoreKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryStoreOpenKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryStoreSaveState)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
