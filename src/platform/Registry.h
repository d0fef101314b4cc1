// Keys and values below HKEY_CURRENT_USER. On Windows the registry itself
// (RegOpenKeyExW and its kin). On Linux the store that stands in for it:
// one file, registry.reg in the "Oblenda" folder of the roaming application
// data, read and written whole. Every write is a read-modify-write under an
// exclusive lock, replacing the file atomically, so that two instances of
// the tool never lose each other's keys; a lock that another process keeps
// is waited for a few seconds only. Reading takes no lock. A file that
// cannot be understood, or what stands in its place and is no file (a
// folder, a pipe, a link loop), is never overwritten: it is moved aside and
// a notice is kept for the user; so is a store that cannot be used.
#pragma once

#include "platform/RegistryText.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

struct RegistryData {
    uint32_t Type = kRegNone;
    std::string Bytes;
};

// An open key below HKEY_CURRENT_USER. On Linux its values are those the
// file held when it was opened or last written through it; on Windows those
// the registry holds when they are queried.
class RegistryKey {
  public:
    // The key when it exists; nothing when it is missing or the store
    // cannot be read.
    static std::optional<RegistryKey> Open(std::u16string_view subKey);
    // The key, created with every missing key above it; nothing when the
    // store cannot be written.
    static std::optional<RegistryKey> Create(std::u16string_view subKey);

    std::optional<RegistryData> QueryValue(std::u16string_view name) const;
    // Stores the value; false when the store cannot be written.
    bool SetValue(std::u16string_view name, uint32_t type, std::string_view bytes);

    const std::u16string& SubKey() const { return Path; }

  private:
    friend class RegistryTransaction;
    RegistryKey(std::u16string subKey, RegistryKeyEntry entry)
        : Path(std::move(subKey)), Entry(std::move(entry)) {}
    RegistryKey(std::u16string subKey, std::shared_ptr<void> handle)
        : Path(std::move(subKey)), Handle(std::move(handle)) {}

    std::u16string Path;
    RegistryKeyEntry Entry;
    // The system's open key, where there is a registry; closed with the
    // last copy.
    std::shared_ptr<void> Handle;
};

// Several changes to the store made together. Begin takes the store's lock
// and reads the file once; the changes are made on that copy, and Commit
// writes it back once, atomically. The lock is held until the transaction
// is destroyed, so another instance neither loses these changes nor sees
// half of them; meanwhile nothing else in this process may use the store.
// On Windows the registry serialises writers itself: each change reaches it
// at once (a failed one says so), and Commit has nothing left to do.
class RegistryTransaction {
  public:
    // Nothing when the store cannot be written: no roaming folder, no lock
    // within a few seconds, or a file that can be neither read nor moved
    // aside.
    static std::optional<RegistryTransaction> Begin();

    RegistryTransaction(RegistryTransaction&&) noexcept;
    RegistryTransaction& operator=(RegistryTransaction&&) noexcept;
    ~RegistryTransaction();

    // The key as the copy holds it, as RegistryKey::Open gives it.
    std::optional<RegistryKey> OpenKey(std::u16string_view subKey) const;
    // Creates the key with every missing key above it; false for a path
    // the file cannot hold.
    bool CreateKey(std::u16string_view subKey);
    std::optional<RegistryData> QueryValue(std::u16string_view subKey,
                                           std::u16string_view name) const;
    // Stores the value in the key, creating the key; false for a name or
    // path the file cannot hold.
    bool SetValue(std::u16string_view subKey, std::u16string_view name, uint32_t type,
                  std::string_view bytes);

    // Writes the copy when it changed since Begin or the last Commit; false
    // when that fails, the file then being as it was.
    bool Commit();

  private:
    struct State;
    explicit RegistryTransaction(std::unique_ptr<State> state);
    RegistryKeyEntry* findKey(std::u16string_view subKey) const;

    std::unique_ptr<State> Impl;
};

// The store's file; empty when there is no roaming application-data folder,
// and on Windows, where the registry is no file of ours.
std::u16string RegistryFilePath();

// The notice about a store that could not be read (and was moved aside),
// could not be locked or cannot be used, given once: later calls return
// nothing until something new happens. Each problem is told once in a run.
std::optional<std::u16string> TakeRegistryNotice();

} // namespace tarvel
