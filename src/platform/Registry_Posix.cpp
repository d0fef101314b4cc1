#include "platform/Registry.h"

#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarvel {

namespace {

constexpr std::u16string_view kRoot = u"HKEY_CURRENT_USER";

// How long a lock that another process holds is waited for: the window
// should neither hang at its start nor at its closing because of it.
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(25);

std::optional<std::u16string>& pendingNotice() {
    static std::optional<std::u16string> notice;
    return notice;
}

// The problems with the store that the user is told about, each once in a
// run for a store file: the store stays unusable while they last, and
// saying so at every access would repeat one message.
enum class StoreProblem { Locked, LockUnusable, Unreadable, MovedAside };

void tell(StoreProblem problem, const std::u16string& file, std::u16string text) {
    static std::set<std::pair<StoreProblem, std::u16string>> told;
    // A file moved aside is a new event each time it happens.
    if (problem != StoreProblem::MovedAside && !told.emplace(problem, file).second)
        return;
    pendingNotice() = std::move(text);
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
// tool, and the lock goes with the descriptor when the object does. A lock
// that another process keeps is waited for a few seconds, not for ever.
class StoreLock {
  public:
    explicit StoreLock(const std::u16string& folder) {
        Path = JoinPath(folder, u"registry.reg.lock");
        // Without waiting on a pipe put in its place.
        Fd = ::open(FileNameToBytes(Path).c_str(),
                    O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (Fd < 0) {
            fail(errno);
            return;
        }
        struct stat st;
        if (::fstat(Fd, &st) != 0) {
            fail(errno);
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            fail(ENXIO);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK) {
                fail(errno);
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                TimedOut = true;
                fail(0);
                return;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
    }
    ~StoreLock() {
        if (Fd >= 0)
            ::close(Fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return Fd >= 0; }

    // Tells the user why the store cannot be used this time; `consequence`
    // follows "is locked by another program" and says what was given up.
    void tellWhy(const std::u16string& file, std::u16string_view consequence) const {
        if (TimedOut) {
            tell(StoreProblem::Locked, file,
                 u"The settings file \"" + file + u"\" is locked by another program" +
                     std::u16string(consequence));
            return;
        }
        tell(StoreProblem::LockUnusable, file,
             u"The lock of the settings file, \"" + Path + u"\", cannot be used (" + Reason +
                 u"). The tool goes on without saving its own settings (the last product and "
                 u"the window's place).");
    }

  private:
    void fail(int err) {
        if (err)
            Reason = SystemError::FromErrno(err).Message;
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

    std::u16string Path;
    std::u16string Reason;
    bool TimedOut = false;
    int Fd = -1;
};

// The folder for the store, made with the private mode the XDG rules ask
// for; the roaming folder itself may be missing on a fresh account.
bool makeStoreFolder(const std::u16string& folder) {
    std::u16string base = ExtractFileDir(folder);
    for (const std::u16string& dir : {base, folder}) {
        if (DirectoryExists(dir))
            continue;
        if (::mkdir(FileNameToBytes(dir).c_str(), 0700) != 0 && errno != EEXIST)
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

// What stands at the store's path that no read can ever get a store from:
// a folder, a pipe or device, a chain of links without end.
bool isNoFile(int err) {
    return err == EISDIR || err == ENXIO || err == ELOOP;
}

// Moves what stands at the store's path aside, so that the next write
// starts a fresh store, and tells the user once.
std::optional<RegistryDocument> moveAside(const std::u16string& file, const std::u16string& why) {
    std::u16string aside = asideName(file);
    if (Result<void> moved = MoveFile(file, aside); !moved) {
        tell(StoreProblem::Unreadable, file,
             u"The settings file \"" + file + u"\" could not be read (" + why +
                 u") nor moved aside (" + moved.error().Message +
                 u"). The tool goes on without its own settings.");
        return std::nullopt;
    }
    tell(StoreProblem::MovedAside, file,
         u"The settings file \"" + file + u"\" could not be read (" + why +
             u") and was moved to \"" + aside + u"\". The tool starts with fresh settings.");
    return RegistryDocument{};
}

// The store's document, or nothing when it cannot be had without risking
// the file. Reading needs no lock, the file being only ever replaced whole;
// moving a bad one aside does, and `lock` is taken for it when the caller
// holds none.
std::optional<RegistryDocument> loadStore(const std::u16string& file, const std::u16string& folder,
                                          bool locked) {
    Result<std::string> bytes = ReadWholeFile(file);
    std::optional<RegistryParseResult> parsed;
    if (bytes) {
        parsed = ParseRegistryFile(*bytes);
        if (parsed->Document)
            return std::move(parsed->Document);
    } else if (bytes.error().Errno == ENOENT) {
        return RegistryDocument{};
    } else if (!isNoFile(bytes.error().Errno)) {
        // Unreadable (no permission, an I/O error): the file may be
        // sound, so it stays where it is.
        tell(StoreProblem::Unreadable, file,
             u"The settings file \"" + file + u"\" could not be read (" + bytes.error().Message +
                 u"). The tool goes on without its own settings.");
        return std::nullopt;
    }
    if (!locked) {
        StoreLock lock(folder);
        if (!lock.held()) {
            lock.tellWhy(file, u", and it could not be read (" +
                                   (parsed ? parsed->Error : bytes.error().Message) +
                                   u"), so it was left as it is. The tool goes on without its "
                                   u"own settings.");
            return std::nullopt;
        }
        return loadStore(file, folder, true);
    }
    return moveAside(file, parsed ? parsed->Error : bytes.error().Message);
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
    std::optional<RegistryDocument> document = loadStore(RegistryFilePath(), folder, false);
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
    state->File = RegistryFilePath();
    if (!state->Lock.held()) {
        state->Lock.tellWhy(state->File, u", so the tool's own settings (the last product and the "
                                         u"window's place) could not be saved there.");
        return std::nullopt;
    }
    std::optional<RegistryDocument> document = loadStore(state->File, folder, true);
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
