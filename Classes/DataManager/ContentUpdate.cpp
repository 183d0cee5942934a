/*
 * Computes the MD5 digests of the known data files and writes replacements for them. Both jobs
 * share one static table: generate_static_md5 fills in its ids and digests, and
 * recover_static_file accepts only names found in it. generate_static_md5 also creates the
 * writable directory, which recover_static_file does not do itself, so it should run first.
 */
#include "DataManager/ContentUpdate.h"

#include <md5.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/StringHash.h"
#include "DataManager/CSVLoader.h"
#include "engine/files.h"
#include "engine/log.h"

namespace Game {

namespace {

// Loops stop at the null name, so a new file goes before that row. Listing a file here both adds
// it to the digests and allows it to be replaced.
content_record s_records[] = {
    {0, "android_pay.csv", {}},
    {0, "announcement.csv", {}},
    {0, "battle_point.csv", {}},
    {0, "buildings.csv", {}},
    {0, "card.csv", {}},
    {0, "characters.csv", {}},
    {0, "charge_reward.csv", {}},
    {0, "decoration.csv", {}},
    {0, "effects.csv", {}},
    {0, "experience_levels.csv", {}},
    {0, "hero.csv", {}},
    {0, "league.csv", {}},
    {0, "login_reward.csv", {}},
    {0, "lottery.csv", {}},
    {0, "obstacles.csv", {}},
    {0, "projectiles.csv", {}},
    {0, "quest.csv", {}},
    {0, "quest_dialogue.csv", {}},
    {0, "robot.csv", {}},
    {0, "sensitive.csv", {}},
    {0, "shields.csv", {}},
    {0, "spell.csv", {}},
    {0, "spells.csv", {}},
    {0, "townhall_levels.csv", {}},
    {0, "traps.csv", {}},
    {0, "treasure.csv", {}},
    {0, "vip.csv", {}},
    {0, "vip-text.csv", {}},
    {0, nullptr, {}},
};

}  // namespace

content_record* get_content_record() { return s_records; }

int generate_static_md5(const char* dir) {
    // A null directory gives the same 1 as a full run, so the result tells callers nothing about
    // success.
    if (!dir) return 1;
    for (content_record* r = s_records; r->name; ++r) {
        char relative[1024];
        std::snprintf(relative, sizeof relative, "%s/%s", dir, r->name);
        std::vector<uint8_t> data;
        std::string path;
        if (!readDataFile(relative, data, &path)) {
            engine::log("open file error:%s\n", path.c_str());
            continue;
        }
        MD5_CTX md5;
        MD5Init(&md5);
        // An empty vector may have a null data(), so the update is skipped; the digest is then the
        // MD5 of no input.
        if (!data.empty()) MD5Update(&md5, data.data(), data.size());
        MD5Final(r->digest, &md5);
        r->fileid = hashStringInsensitive(r->name);
        const uint8_t* d = r->digest;
        engine::log("\tfileid:%8d, size:%ld, filename:%16s, %X%X%X%X%X%X%X%X%X%X%X%X%X%X%X%X", r->fileid,
                    static_cast<long>(data.size()), r->name, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7],
                    d[8], d[9], d[10], d[11], d[12], d[13], d[14], d[15]);
    }
    std::string writableDir = engine::files().writablePath() + dir;
    engine::log("writable path:%s", writableDir.c_str());
    // mkdir makes only the last directory level, so its parent must exist. EEXIST is the normal
    // outcome on later runs.
    if (::mkdir(writableDir.c_str(), 0777) != 0 && errno != EEXIST)
        engine::log("mkdir %s error:%d,%s\n", writableDir.c_str(), errno, std::strerror(errno));
    return 1;
}

bool is_known_content_file(const char* file) {
    if (!file || !*file) return false;
    // No listed name contains these, so the comparison below would refuse them too; the test keeps
    // the bare-name rule even if the table gains an odd entry.
    if (std::strchr(file, '/') || std::strchr(file, '\\') || std::strstr(file, "..")) return false;
    for (const content_record* r = s_records; r->name; ++r)
        if (std::strcmp(r->name, file) == 0) return true;
    return false;
}

bool recover_static_file(const char* dir, const char* file, const void* data, unsigned len,
                         size_t frameBytes) {
    // Passing null to %s is undefined, and file may be null in the refusal log.
    const char* shown = file ? file : "(null)";
    // Must come before the path is built, because file becomes part of it.
    if (!dir || !is_known_content_file(file)) {
        engine::log("refuse replacement file:%s, not a known data file\n", shown);
        return false;
    }
    // The smaller bound wins: frameBytes of 1000 allows 1000 bytes, 100000 allows 65481.
    size_t limit = frameBytes < kMaxContentFileSize ? frameBytes : kMaxContentFileSize;
    // Null data with a length of 0 passes and writes an empty file.
    if (len > limit || (!data && len > 0)) {
        engine::log("refuse replacement file:%s, size:%u larger than its frame:%zu\n", shown, len, limit);
        return false;
    }
    char path[2048];
    // Nothing is put between the first two parts, so writablePath() has to end with a slash.
    std::snprintf(path, sizeof path, "%s%s/%s", engine::files().writablePath().c_str(), dir, file);
    // Cleared so that a failure which sets no errno is not logged with a stale one.
    errno = 0;
    if (!engine::writeFileAtomically(path, data, len)) {
        // Saved at once, since later calls may overwrite errno.
        int err = errno;
        engine::log("for write open file:%s error:%d,%s", path, err, std::strerror(err));
        return false;
    }
    engine::log("write file size:%ld, size:%d", static_cast<long>(len > 0 ? 1 : 0), static_cast<int>(len));
    return true;
}

int loadAllTables(const char* /*dir*/) { return 1; }

}  // namespace Game
