// Fuzzes what a launch does with whatever it finds in the storage folder: Game::LoadUser reads
// "user.dat", keeps a file that does not read aside (or finds its bytes already kept), and the next
// Game::SaveUser writes the new profile over it. Each input gets a fresh folder of its own:
//   byte 0: the key the launch runs with: the tests' key, another valid one, or one of the wrong
//           length (no usable key)
//   byte 1: how the folder is found: bit 0, the rest is JSON that the tests' key enciphers (so
//           readable profiles are reached, and unreadable ones with the other key); bit 1, a copy of
//           exactly the file's bytes is kept already; bit 2, a copy of other bytes is
//   rest:   the file's content (none at all when empty and bit 0 is clear)
// Properties: no crash; a file that reads is loaded, and the save writes what was played back; one
// that does not read is in the folder byte for byte after the save, as the copy LoadUser names;
// without a usable key nothing in the folder changes.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "fuzz/FuzzCheck.h"
#include "game/progression/CryptoSystem.h"
#include "game/progression/Game.h"
#include "game/progression/ProfileFile.h"

using Tarvo::fuzz::Check;

namespace {

using namespace Tarvo;
namespace fs = std::filesystem;

std::string TestKey() {
    std::ifstream in(SNOUT_FUZZ_KEY_FILE);
    return nlohmann::json::parse(in).at("m_keyLocal").get<std::string>();
}

const std::string& Key(uint8_t p_pick) {
    static const std::string keys[] = {TestKey(), "another key of exactly 32 bytes.",
                                       "a key one byte short of 32 byte", ""};
    return keys[p_pick % 4];
}

// Memory-backed where there is such a folder: every save and copy is synced.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return fs::path("/dev/shm");
        return fs::temp_directory_path();
    }();
    return dir;
}

std::string ReadAll(const fs::path& p_path) {
    std::ifstream in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p_path, std::string_view p_bytes) {
    std::ofstream(p_path, std::ios::binary)
        .write(p_bytes.data(), static_cast<std::streamsize>(p_bytes.size()));
}

// Every file in the folder and its bytes.
std::map<std::string, std::string> Folder(const fs::path& p_dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(p_dir))
        files[e.path().filename().string()] = ReadAll(e.path());
    return files;
}

void Launch(uint8_t p_key, uint8_t p_setup, std::string_view p_rest, const fs::path& p_dir) {
    const std::string path = (p_dir / ProfileFile::kFileName).string();
    static const CryptoSystem testCrypto(Key(0));
    const bool enciphered = p_setup & 1;
    std::string content(p_rest);
    if (enciphered) {
        CodecResult c = testCrypto.Encryption(p_rest);
        if (!c.Ok()) return;
        content = c.value;
    }
    const bool exists = enciphered || !content.empty();
    if (exists) WriteAll(path, content);
    // Copies made by an earlier launch, a minute apart, both before this one's.
    if (p_setup & 4) WriteAll(path + ".bak-20261223T154100Z", content + "x");
    if (exists && (p_setup & 2)) WriteAll(path + ".bak-20261223T154200Z", content);
    const std::map<std::string, std::string> before = Folder(p_dir);

    CryptoSystem::Instance().SetKeyLocal(Key(p_key));
    const CryptoSystem& crypto = CryptoSystem::Instance();
    Game::ResetState();
    Game::LoadUser();
    const UserData loaded = Game::User();
    Game::User().m_gameCount += 1;  // the launch plays
    const bool saved = Game::SaveUser();

    if (!crypto.HasValidKey()) {
        Check(!saved && loaded == UserData{} && Game::UnreadableProfileCopy().empty());
        Check(Folder(p_dir) == before);
        return;
    }
    Check(Game::SaveRefusal().empty());  // every file here is a regular one the fuzzer can read
    Check(saved);
    ProfileFile::ReadResult back = ProfileFile::Parse(ReadAll(path), crypto);
    Check(back.Ok() && back.user == Game::User());
    const ProfileFile::ReadResult read = ProfileFile::Parse(content, crypto);
    if (!exists || content.empty() || read.Ok()) {
        // Nothing to keep: read over a new profile, and no copy made.
        Check(Game::UnreadableProfileCopy().empty());
        if (exists && !content.empty()) Check(loaded == read.user);
        std::map<std::string, std::string> after = Folder(p_dir);
        after.erase(ProfileFile::kFileName);
        std::map<std::string, std::string> was = before;
        was.erase(ProfileFile::kFileName);
        Check(after == was);
        return;
    }
    Check(loaded == UserData{});
    const std::string& copy = Game::UnreadableProfileCopy();
    Check(!copy.empty() && fs::path(copy).parent_path() == p_dir);
    Check(ReadAll(copy) == content);
    if (p_setup & 2) Check(copy == path + ".bak-20261223T154200Z");
    // Every file there before is still there, the same, but the profile itself.
    const std::map<std::string, std::string> after = Folder(p_dir);
    for (const auto& [name, bytes] : before) {
        if (name == ProfileFile::kFileName) continue;
        auto it = after.find(name);
        Check(it != after.end() && it->second == bytes);
    }
    Check(after.size() == before.size() + ((p_setup & 2) ? 0 : 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* p_data, size_t p_size) {
    static const bool quiet = [] {
        engine::log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    if (p_size < 2) return 0;
    std::string dir = (Scratch() / "snout-savefolder-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    engine::Device::SetStorageDir(dir);
    Launch(p_data[0], p_data[1], std::string_view(reinterpret_cast<const char*>(p_data) + 2, p_size - 2),
           dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
