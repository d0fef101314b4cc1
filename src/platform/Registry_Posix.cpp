#include "platform/Registry.h"

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

constexpr std::u16string_view kRoot = u"HKEY_CURRENT_USER";

std::optional<std::u16string>& pendingNotice() {
    static std::optional<std::u16string> notice;
    return notice;
}

std::u16string fullPath(std::u16string_view subKey) {
    std::u16string path(kRoot);
    if (!subKey.empty())
        path += u'\\' + std::u16string(subKey);
    return path;
}

std::u16string storeFolder() {
    std::u16string base = RoamingAppDataFolder();
    return base.empty() ? std::u16string() : JoinPath(base, u"Oblenda");
}

// The lock file beside the store; flock serialises the instances of the
// tool, and the lock goes with the descriptor when the object does.
class StoreLock {
  public:
    explicit StoreLock(const std::u16string& folder) {
        std::string path = Utf16ToUtf8(JoinPath(folder, u"registry.reg.lock"));
        Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (Fd < 0)
            return;
        while (::flock(Fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(Fd);
                Fd = -1;
                return;
            }
        }
    }
    ~StoreLock() {
        if (Fd >= 0)
            ::close(Fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return Fd >= 0; }

  private:
    int Fd = -1;
};

// The folder for the store, made with the private mode the XDG rules ask
// for; the roaming folder itself may be missing on a fresh account.
bool makeStoreFolder(const std::u16string& folder) {
    std::u16string base = ExtractFileDir(folder);
    for (const std::u16string& dir : {base, folder}) {
        if (DirectoryExists(dir))
            continue;
        if (::mkdir(Utf16ToUtf8(dir).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

std::u16string asideName(const std::u16string& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::u16string name = file + u".corrupt-" + U16(stamp);
    std::u16string candidate = name;
    for (int n = 2; FileExists(candidate) || DirectoryExists(candidate); ++n)
        candidate = name + u'-' + U16(std::to_string(n));
    return candidate;
}

// The store's document, or nothing when it cannot be had without risking
// the file: one that cannot be read, or cannot be parsed and not moved aside.
std::optional<RegistryDocument> loadStore(const std::u16string& file) {
    Result<std::string> bytes = ReadWholeFile(file);
    if (!bytes)
        return bytes.error().Errno == ENOENT ? std::optional<RegistryDocument>(RegistryDocument{})
                                             : std::nullopt;
    RegistryParseResult parsed = ParseRegistryFile(*bytes);
    if (parsed.Document)
        return std::move(parsed.Document);
    std::u16string aside = asideName(file);
    if (!MoveFile(file, aside))
        return std::nullopt;
    pendingNotice() = u"The settings file \"" + file + u"\" could not be read (" + parsed.Error +
                      u") and was moved to \"" + aside +
                      u"\". The tool starts with fresh settings.";
    return RegistryDocument{};
}

bool saveStore(const std::u16string& file, const RegistryDocument& document) {
    return WriteWholeFile(file, FormatRegistryFile(document)).has_value();
}

} // namespace

std::u16string RegistryFilePath() {
    std::u16string folder = storeFolder();
    return folder.empty() ? folder : JoinPath(folder, u"registry.reg");
}

std::optional<std::u16string> TakeRegistryNotice() {
    std::optional<std::u16string> notice = std::move(pendingNotice());
    pendingNotice().reset();
    return notice;
}

std::optional<RegistryKey> RegistryKey::Open(std::u16string_view subKey) {
    std::u16string path = fullPath(subKey);
    std::u16string folder = storeFolder();
    if (folder.empty() || !IsValidRegistryPath(path) || !DirectoryExists(folder))
        return std::nullopt;
    // Reading without the lock is safe (the file is only ever replaced
    // whole), but moving a bad file aside needs it.
    StoreLock lock(folder);
    std::optional<RegistryDocument> document = loadStore(RegistryFilePath());
    if (!document || !RegistryKeyExists(*document, path))
        return std::nullopt;
    const RegistryKeyEntry* entry = FindRegistryKey(*document, path);
    return RegistryKey(std::u16string(subKey), entry ? *entry : RegistryKeyEntry{path, {}});
}

std::optional<RegistryKey> RegistryKey::Create(std::u16string_view subKey) {
    if (!IsValidRegistryPath(fullPath(subKey)))
        return std::nullopt;
    std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
    if (!change || !change->CreateKey(subKey) || !change->Commit())
        return std::nullopt;
    return change->OpenKey(subKey);
}

std::optional<RegistryData> RegistryKey::QueryValue(std::u16string_view name) const {
    const RegistryValue* value = FindRegistryValue(Entry, name);
    if (!value)
        return std::nullopt;
    return RegistryData{value->Type, value->Data};
}

bool RegistryKey::SetValue(std::u16string_view name, uint32_t type, std::string_view bytes) {
    if (!IsValidRegistryValueName(name))
        return false;
    // Another instance may have changed the file since this key was opened:
    // its changes are kept, and a key it removed comes back.
    std::optional<RegistryTransaction> change = RegistryTransaction::Begin();
    if (!change || !change->SetValue(Path, name, type, bytes) || !change->Commit())
        return false;
    Entry = change->OpenKey(Path)->Entry;
    return true;
}

struct RegistryTransaction::State {
    explicit State(const std::u16string& folder) : Lock(folder) {}

    StoreLock Lock;
    std::u16string File;
    RegistryDocument Document;
    bool Changed = false;
    // The key a series of changes goes to, found once: the copy only
    // grows, so its place stays.
    std::u16string LastSubKey;
    std::optional<size_t> LastIndex;
};

RegistryTransaction::RegistryTransaction(std::unique_ptr<State> state) : Impl(std::move(state)) {}
RegistryTransaction::RegistryTransaction(RegistryTransaction&&) noexcept = default;
RegistryTransaction& RegistryTransaction::operator=(RegistryTransaction&&) noexcept = default;
RegistryTransaction::~RegistryTransaction() = default;

std::optional<RegistryTransaction> RegistryTransaction::Begin() {
    std::u16string folder = storeFolder();
    if (folder.empty() || !makeStoreFolder(folder))
        return std::nullopt;
    auto state = std::make_unique<State>(folder);
    if (!state->Lock.held())
        return std::nullopt;
    state->File = RegistryFilePath();
    std::optional<RegistryDocument> document = loadStore(state->File);
    if (!document)
        return std::nullopt;
    state->Document = std::move(*document);
    return RegistryTransaction(std::move(state));
}

RegistryKeyEntry* RegistryTransaction::findKey(std::u16string_view subKey) const {
    State& state = *Impl;
    if (state.LastIndex && state.LastSubKey == subKey)
        return &state.Document.Keys[*state.LastIndex];
    RegistryKeyEntry* entry = FindRegistryKey(state.Document, fullPath(subKey));
    if (entry) {
        state.LastSubKey = subKey;
        state.LastIndex = static_cast<size_t>(entry - state.Document.Keys.data());
    }
    return entry;
}

std::optional<RegistryKey> RegistryTransaction::OpenKey(std::u16string_view subKey) const {
    std::u16string path = fullPath(subKey);
    if (!IsValidRegistryPath(path) || !RegistryKeyExists(Impl->Document, path))
        return std::nullopt;
    const RegistryKeyEntry* entry = findKey(subKey);
    return RegistryKey(std::u16string(subKey), entry ? *entry : RegistryKeyEntry{path, {}});
}

bool RegistryTransaction::CreateKey(std::u16string_view subKey) {
    std::u16string path = fullPath(subKey);
    if (!IsValidRegistryPath(path))
        return false;
    if (!RegistryKeyExists(Impl->Document, path)) {
        EnsureRegistryKey(Impl->Document, path);
        Impl->Changed = true;
    }
    return true;
}

std::optional<RegistryData> RegistryTransaction::QueryValue(std::u16string_view subKey,
                                                            std::u16string_view name) const {
    const RegistryKeyEntry* entry = findKey(subKey);
    const RegistryValue* value = entry ? FindRegistryValue(*entry, name) : nullptr;
    if (!value)
        return std::nullopt;
    return RegistryData{value->Type, value->Data};
}

bool RegistryTransaction::SetValue(std::u16string_view subKey, std::u16string_view name,
                                   uint32_t type, std::string_view bytes) {
    std::u16string path = fullPath(subKey);
    if (!IsValidRegistryValueName(name) || !IsValidRegistryPath(path))
        return false;
    RegistryKeyEntry* key = findKey(subKey);
    if (!key)
        key = &EnsureRegistryKey(Impl->Document, path);
    SetRegistryValue(*key, {std::u16string(name), type, std::string(bytes)});
    Impl->Changed = true;
    return true;
}

bool RegistryTransaction::Commit() {
    if (!Impl->Changed)
        return true;
    if (!saveStore(Impl->File, Impl->Document))
        return false;
    Impl->Changed = false;
    return true;
}

} // namespace tarvel
