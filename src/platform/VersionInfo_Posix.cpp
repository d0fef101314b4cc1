/*
 * Gives the Linux side of the version-information API. Each call opens the path as a FileSource (a
 * regular file read at offsets) and hands it to the shared parsers. ReadImageHeader reads only the
 * PE headers through ImageMachine. GetFileVersionInfoSize and GetFileVersionInfo find the resource
 * with FindVersionResource, and the second then copies its bytes straight from the file.
 * VerQueryValue is simply FindVersionValue, and every call opens and closes its own descriptor.
 */
#include "platform/VersionInfo.h"

#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

// A regular file opened for reading at offsets. Anything else (a folder, a
// pipe, a device) is refused before a read could block or run forever.
class FileSource : public ByteSource {
  public:
    // FileNameToBytes turns the name's U+DC80..U+DCFF surrogates back into raw bytes, so a name
    // the system listed opens as itself.
    explicit FileSource(std::u16string_view path) {
        std::string native = FileNameToBytes(ResolvePathCase(path));
        // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the regular-file check
        // below then refuses it.
        Fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        struct stat st;
        if (Fd < 0 || ::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close();
            return;
        }
        Bytes = static_cast<uint64_t>(st.st_size);
    }
    ~FileSource() override { close(); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    uint64_t Size() const override { return Bytes; }

    bool ReadAt(uint64_t offset, void* out, size_t size) const override {
        if (Fd < 0 || offset > Bytes || size > Bytes - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            ssize_t n = ::pread(Fd, p, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // an error, or the file shrank under us
            p += n;
            offset += static_cast<uint64_t>(n);
            size -= static_cast<size_t>(n);
        }
        return true;
    }

  private:
    void close() {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

    int Fd = -1;
    uint64_t Bytes = 0;
};

} // namespace

ImageHeader ReadImageHeader(std::u16string_view path) {
    FileSource file(path);
    if (!file.IsOpen())
        return {};
    return {true, ImageMachine(file)};
}

std::optional<VersionValue> VerQueryValue(std::span<const uint8_t> info,
                                          std::u16string_view subBlock) {
    return FindVersionValue(info, subBlock);
}

uint32_t GetFileVersionInfoSize(std::u16string_view path) {
    FileSource file(path);
    if (!file.IsOpen())
        return 0;
    std::optional<VersionResourceLocation> where = FindVersionResource(file);
    return where ? where->Size : 0;
}

bool GetFileVersionInfo(std::u16string_view path, std::span<uint8_t> buffer) {
    FileSource file(path);
    if (!file.IsOpen())
        return false;
    std::optional<VersionResourceLocation> where = FindVersionResource(file);
    if (!where)
        return false;
    // A smaller buffer gets only the leading bytes; FindVersionResource already checked that
    // Offset plus Size lies inside the file.
    size_t size = std::min<size_t>(buffer.size(), where->Size);
    return file.ReadAt(where->Offset, buffer.data(), size);
}

} // namespace tarvel
