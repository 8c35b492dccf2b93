/*
 * Reads and writes compressed MusicXML (.mxl) zips with libzip. ReadMxlScore opens the bytes in
 * memory, parses META-INF/container.xml and reads the entry named by its first rootfile. ReadEntry
 * caps each entry at kMaxScoreBytes. WriteMxl builds the archive in a memory source (a stored
 * mimetype entry, then the container, then score.musicxml), closes it, reads the bytes back and
 * saves them through SaveFileContents.
 */
#include "exchange/MxlContainer.h"

#include <zip.h>

#include <memory>
#include <pugixml.hpp>

#include "platform/core/FileSave.h"

namespace {

using ZipPtr = std::unique_ptr<zip_t, decltype(&zip_discard)>;

constexpr const char* kContainerPath = "META-INF/container.xml";
constexpr const char* kScoreName = "score.musicxml";

// Turns a libzip error into text and finalises it, so each error path releases the error struct.
std::string ZipMessage(zip_error_t* e)
{
    std::string s = zip_error_strerror(e);
    zip_error_fini(e);
    return s;
}

// One entry's bytes, refusing entries larger than the score limit.
bool ReadEntry(zip_t* zip, const char* name, std::string& out, std::string& error)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // The entry's size must be known, because the output buffer is sized from it before reading.
    if (zip_stat(zip, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = std::string(name) + ": " + zip_strerror(zip);
        return false;
    }
    // The limit is checked against the inflated size before anything is decompressed.
    if (st.size > kMaxScoreBytes) {
        error = std::string(name) + ": too large";
        return false;
    }
    zip_file_t* f = zip_fopen(zip, name, 0);
    if (!f) {
        error = std::string(name) + ": " + zip_strerror(zip);
        return false;
    }
    out.resize(st.size);
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    // A short or failed read counts as a broken entry.
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        error = std::string(name) + ": cannot be inflated";
        return false;
    }
    return true;
}

}  // namespace

bool LooksLikeZip(std::string_view bytes)
{
    // Checks for the zip local file header signature at the start of the bytes.
    return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

bool ReadMxlScore(std::string_view bytes, std::string& score, std::string& error)
{
    zip_error_t ze;
    zip_error_init(&ze);
    // The source reads the caller's bytes in place, without freeing them, so the bytes must stay
    // alive while the archive is open.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (!src) {
        error = ZipMessage(&ze);
        return false;
    }
    ZipPtr zip(zip_open_from_source(src, ZIP_RDONLY, &ze), zip_discard);
    if (!zip) {
        // When opening fails, the source is not taken over by an archive, so it is freed here.
        zip_source_free(src);
        error = ZipMessage(&ze);
        return false;
    }
    zip_error_fini(&ze);
    std::string container;
    if (!ReadEntry(zip.get(), kContainerPath, container, error)) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(container.data(), container.size())) {
        error = std::string(kContainerPath) + ": not XML";
        return false;
    }
    // The first rootfile is the score; later ones are other renderings of it.
    const char* full = doc.child("container").child("rootfiles").child("rootfile").attribute("full-path").value();
    // A missing or empty full-path attribute leaves no score to read.
    if (!*full) {
        error = std::string(kContainerPath) + ": no rootfile";
        return false;
    }
    return ReadEntry(zip.get(), full, score, error);
}

bool WriteMxl(const std::string& path, const std::string& score, std::string& error)
{
    // Made in memory, then saved as every file is.
    zip_error_t ze;
    zip_error_init(&ze);
    // An empty buffer source becomes the target that zip_close writes the archive into.
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* zip = mem ? zip_open_from_source(mem, ZIP_TRUNCATE, &ze) : nullptr;
    if (!zip) {
        if (mem) zip_source_free(mem);
        error = ZipMessage(&ze);
        return false;
    }
    // The extra reference keeps mem alive after zip_close releases the archive's hold on it. The
    // unique_ptr drops that extra reference on every return.
    zip_source_keep(mem);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(mem, zip_source_free);
    static const std::string kMime = "application/vnd.recordare.musicxml";
    static const std::string kContainer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<container><rootfiles><rootfile full-path=\"" + std::string(kScoreName) +
        "\" media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>\n";
    // The mimetype entry comes first and stored, so a reader can tell the kind from the bytes.
    auto add = [&](const char* name, const std::string& text, bool bStore) {
        // The buffer is not copied, so text must outlive zip_close. kMime and kContainer are
        // static, and the caller's score outlives this call.
        zip_source_t* src = zip_source_buffer(zip, text.data(), text.size(), 0);
        if (!src) return false;
        const zip_int64_t i = zip_file_add(zip, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            return false;
        }
        // Only the mimetype entry is switched to stored; the others keep libzip's default
        // compression.
        return !bStore || zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0) == 0;
    };
    if (!add("mimetype", kMime, true) || !add(kContainerPath, kContainer, false) || !add(kScoreName, score, false)) {
        error = zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    // zip_close is what actually compresses and writes all entries into mem.
    if (zip_close(zip) != 0) {
        error = zip_strerror(zip);
        zip_discard(zip);
        return false;
    }
    zip_stat_t st;
    std::string bytes;
    // Reads the finished archive back out of mem so it can be saved like any other file.
    if (zip_source_stat(mem, &st) != 0 || zip_source_open(mem) != 0) return false;
    bytes.resize(st.size);
    const zip_int64_t n = zip_source_read(mem, bytes.data(), bytes.size());
    zip_source_close(mem);
    // Succeeds only when the whole archive was read back and the file was saved.
    return n == static_cast<zip_int64_t>(bytes.size()) && SaveFileContents(path, bytes, &error);
}
