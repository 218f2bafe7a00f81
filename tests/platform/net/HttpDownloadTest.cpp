#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "peers/ContentPeer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetSettings.h"
#include "platform/net/Sha256.h"
#include "tests/support/Frames.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Platform::Net::HttpClient;
using Platform::Net::HttpDownload;
using Platform::Net::HttpOperationPtr;
using Platform::Net::HttpRequest;
using Platform::Net::HttpResult;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpResultKindName;
using Platform::Net::NetSettings;
using Platform::Net::Sha256;
using TestPeers::ContentFault;
using TestPeers::ContentPeer;
using TestSupport::FramesUntil;

// Bytes that differ from one offset to the next, so a shifted or cut body never hashes the same.
std::string Pattern(std::size_t size) {
    // Multiplying by 131 makes neighbours differ, and i / 251 keeps the bytes from repeating every
    // 256: offset 0 gives 0, while offset 256 gives 1.
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return s;
}

// A file that can't be opened gives nullopt and an empty file gives "", so a test can tell a
// missing download from an empty one. Binary mode keeps the bytes unchanged.
std::optional<std::string> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpDownloadTest : public ::testing::Test {
protected:
    HttpDownloadTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, so tests of this fixture don't see each other's
        // files.
        folder = fs::path(::testing::TempDir()) / ("hl-download-" + std::string(info->name()));
        // Clears what an interrupted run may have left, since the tests compare the whole content
        // of the folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~HttpDownloadTest() override {
        // The overload with an error code doesn't throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // The same name serves for the file on the peer and the one on disk. "b" and "v" must match
    // those the tests pass to SetFile. Without a size, the length announced by the server is what
    // counts.
    HttpRequest Request(const std::string& file, std::optional<std::int64_t> size, std::string hash) {
        HttpRequest r = HttpRequest::Get(peer.LoadPath("b", "v") + "/" + file);
        r.Download = HttpDownload{(folder / file).string(), size, std::move(hash)};
        return r;
    }

    HttpResult Run(HttpRequest request) {
        auto op = client.Send(std::move(request));
        // On running out of time the test goes on with an unfinished result, which then fails the
        // checks on its kind.
        EXPECT_TRUE(FramesUntil([&] { return op->IsDone(); })) << "no result in time";
        return op->Result();
    }

    // Lists hidden and temporary names too, so a partial file left beside the target shows up. The
    // order is unspecified, so compare lists of more than one name only after sorting.
    std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path folder;
    ContentPeer peer;
    HttpClient client;
};

TEST(Sha256Test, MatchesKnownDigestsWholeOrInPieces) {
    struct Case {
        std::string Input;
        std::string Digest;
    };
    // SHA-256 works on blocks of 64 bytes. The 1000-byte input fills 15 of them and leaves 40
    // bytes, so it covers both full blocks and padding.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input.size());
        EXPECT_EQ(Sha256::Hex(c.Input), c.Digest);
        Sha256 streamed;
        // Pieces of 7 don't divide 64, so some of them cross a block border. The empty input makes
        // no Update call at all and must still give the right digest.
        for (std::size_t i = 0; i < c.Input.size(); i += 7)
            streamed.Update(std::string_view(c.Input).substr(i, 7));
        EXPECT_EQ(streamed.HexDigest(), c.Digest);
        // The hash starts over after a digest.
        streamed.Update(c.Input);
        EXPECT_EQ(streamed.HexDigest(), c.Digest);
    }
    EXPECT_TRUE(Sha256::IsHexDigest(cases[1].Digest));
    EXPECT_FALSE(Sha256::IsHexDigest(cases[1].Digest.substr(1)));
    // The right length of 64, but "g" is not a hex digit; the line before has the right digits but
    // just 63 of them.
    EXPECT_FALSE(Sha256::IsHexDigest(std::string(63, 'a') + "g"));
}

TEST_F(HttpDownloadTest, AGoodBodyLandsAtThePathReadableOnlyByUs) {
    const std::string body = Pattern(100'000);
    peer.SetFile("b", "v", "pack.bin", body);
    const HttpResult r = Run(Request("pack.bin", body.size(), Sha256::Hex(body)));
    ASSERT_EQ(r.Kind, HttpResultKind::Success) << r.Error;
    // The bytes go to the file, so the body in memory stays empty, and count and hash are reported
    // in fields of their own.
    EXPECT_TRUE(r.Body.empty());
    EXPECT_EQ(r.DownloadedBytes, 100'000);
    EXPECT_EQ(r.DownloadSha256, Sha256::Hex(body));
    EXPECT_EQ(ReadAll(folder / "pack.bin"), body);
    struct stat st {};
    ASSERT_EQ(::stat((folder / "pack.bin").c_str(), &st), 0);
    // The mask leaves just the permission bits: read and write for the owner, nothing for group
    // and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"pack.bin"});
}

TEST_F(HttpDownloadTest, AnEmptyBodyMakesAnEmptyFile) {
    peer.SetFile("b", "v", "empty", "");
    // A size of 0 is a real expectation, different from no size, and the file has to exist even
    // though no byte is written.
    const HttpResult r = Run(Request("empty", 0, Sha256::Hex("")));
    ASSERT_EQ(r.Kind, HttpResultKind::Success) << r.Error;
    EXPECT_EQ(ReadAll(folder / "empty"), "");
}

// Every failure leaves what stood at the path as it was and no partial file beside it.
TEST_F(HttpDownloadTest, AFailedDownloadLeavesThePathUntouched) {
    const std::string body = Pattern(50'000);
    const std::string hash = Sha256::Hex(body);
    struct Case {
        std::string Name;
        ContentFault Fault;
        std::optional<std::int64_t> Size;
        std::string Hash;
        std::size_t Cap;
        HttpResultKind Kind;
        std::string ErrorPart;
    };
    // 64 MiB, far above the 50,000 bytes of the body, so the cap plays no part in the cases that
    // use it.
    const std::size_t noCap = std::size_t{64} << 20;
    // The two size cases fail on the announced length of 50,000, whether it lies above or below
    // the expected one. The drop case checks just the kind, as it has no error part.
    const std::vector<Case> cases = {
        {"wrong bytes", {.WrongBytes = true}, 50'000, hash, noCap, HttpResultKind::OtherError, "SHA-256"},
        {"drop mid-body", {.DropAfter = 20'000}, 50'000, hash, noCap, HttpResultKind::ConnectionError, ""},
        {"longer than expected", {}, 40'000, "", noCap, HttpResultKind::OtherError, "announced 50000"},
        {"shorter than expected", {}, 60'000, "", noCap, HttpResultKind::OtherError, "announced 50000"},
        {"above the size cap", {}, std::nullopt, "", 10'000, HttpResultKind::OtherError, "larger than"},
        {"error status", {.Status = 503}, 50'000, hash, noCap, HttpResultKind::OtherError, "HTTP 503"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path target = folder / "pack.bin";
        // The temporary stream closes at the end of this statement, so "old" is in the file before
        // the download starts.
        std::ofstream(target) << "old";
        peer.SetFile("b", "v", "pack.bin", body);
        peer.SetFault("b", "v", "pack.bin", c.Fault);
        HttpRequest request = Request("pack.bin", c.Size, c.Hash);
        request.MaxResponseBytes = c.Cap;
        const HttpResult r = Run(std::move(request));
        EXPECT_EQ(r.Kind, c.Kind) << HttpResultKindName(r.Kind) << ": " << r.Error;
        EXPECT_NE(r.Error.find(c.ErrorPart), std::string::npos) << r.Error;
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"pack.bin"});
        peer.ClearFaults();
    }
}

TEST_F(HttpDownloadTest, AStallFailsAtTheStallTimeOutWithoutAPartialFile) {
    NetSettings::Current().HttpStallTimeout = 300ms;
    const std::string body = Pattern(50'000);
    peer.SetFile("b", "v", "pack.bin", body);
    // The peer stops after 10,000 of 50,000 bytes, so the time-out hits a download that has
    // already received part of its body.
    peer.SetFault("b", "v", "pack.bin", {.StallAfter = 10'000});
    const HttpResult r = Run(Request("pack.bin", body.size(), Sha256::Hex(body)));
    EXPECT_EQ(r.Kind, HttpResultKind::ConnectionError) << r.Error;
    EXPECT_NE(r.Error.find("no data moved"), std::string::npos) << r.Error;
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HttpDownloadTest, AFullDiskFailsWithTheReasonAndNoPartialFile) {
    const std::string body = Pattern(200'000);
    peer.SetFile("b", "v", "pack.bin", body);
    // A file size limit makes writes fail as a full disk does (EFBIG instead of ENOSPC).
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write that
    // crosses the limit returns an error instead.
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Just the soft limit is lowered, as an ordinary process could not raise the hard one again.
    // 65,536 bytes are less than the body's 200,000, so the write fails part of the way through.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so it is lifted right after the run, before a check
    // can fail and write its report.
    const HttpResult r = Run(Request("pack.bin", body.size(), Sha256::Hex(body)));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(r.Kind, HttpResultKind::OtherError) << r.Error;
    EXPECT_NE(r.Error.find("cannot write"), std::string::npos) << r.Error;
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HttpDownloadTest, ProgressIsReadableEveryFrameAndSeveralRunAtOnce) {
    const std::vector<std::string> bodies = {Pattern(120'000), Pattern(90'000), Pattern(60'000)};
    for (std::size_t i = 0; i < bodies.size(); ++i)
        peer.SetFile("b", "v", "f" + std::to_string(i), bodies[i]);
    // Slow enough that each transfer spans many frames.
    peer.SetThroughput(400'000);
    std::vector<HttpOperationPtr> ops;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The first one's size comes from the server's announced length alone.
        const std::optional<std::int64_t> size =
            i == 0 ? std::nullopt : std::optional<std::int64_t>(static_cast<std::int64_t>(bodies[i].size()));
        ops.push_back(client.Send(Request("f" + std::to_string(i), size, Sha256::Hex(bodies[i]))));
    }
    std::vector<std::vector<std::int64_t>> seen(ops.size());
    bool allMidway = false;  // a frame where every transfer had begun and none had ended
    // The condition is evaluated again as frames pass, so it also serves as the sampler: each
    // evaluation notes the progress of each operation.
    ASSERT_TRUE(FramesUntil([&] {
        bool midway = true;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            seen[i].push_back(ops[i]->BytesReceived());
            const std::int64_t got = ops[i]->BytesReceived();
            // One transfer at 0 or at its full size is enough to rule a frame out, for instance
            // when the 60,000-byte file is complete while the others still run.
            midway = midway && got > 0 && got < static_cast<std::int64_t>(bodies[i].size());
        }
        allMidway = allMidway || midway;
        return std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->IsDone(); });
    }));
    EXPECT_TRUE(allMidway) << "the transfers did not run side by side";
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i]->Result().Kind, HttpResultKind::Success) << ops[i]->Result().Error;
        // Holds for the first transfer too, which was sent without a size.
        EXPECT_EQ(ops[i]->BytesExpected(), static_cast<std::int64_t>(bodies[i].size()));
        EXPECT_TRUE(std::is_sorted(seen[i].begin(), seen[i].end()));
        // At least three samples must lie strictly between nothing and everything; a count that
        // jumps from 0 to the end would fail here.
        EXPECT_GT(std::count_if(seen[i].begin(), seen[i].end(),
                                [&](std::int64_t n) {
                                    return n > 0 && n < static_cast<std::int64_t>(bodies[i].size());
                                }),
                  2);
        EXPECT_EQ(ReadAll(folder / ("f" + std::to_string(i))), bodies[i]);
    }
}

TEST_F(HttpDownloadTest, ACancelledDownloadRemovesItsFile) {
    const std::string body = Pattern(200'000);
    peer.SetFile("b", "v", "pack.bin", body);
    // Slowed down so that the cancel comes while most of the body is still to come.
    peer.SetThroughput(100'000);
    auto op = client.Send(Request("pack.bin", body.size(), Sha256::Hex(body)));
    ASSERT_TRUE(FramesUntil([&] { return op->BytesReceived() > 0; }));
    EXPECT_FALSE(FolderNames().empty()) << "the body is written as it comes";
    op->Cancel();
    EXPECT_TRUE(op->Result().Aborted);
    // No frame runs after Cancel, so the file must be gone by the time the call returns.
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HttpDownloadTest, ADownloadMustBeAGetWithAPath) {
    HttpRequest post = HttpRequest::Post(peer.LoadPath("b", "v") + "/x", std::string_view("a"), "text/plain");
    // The path is valid here, so the method is the reason for the refusal. The second request is
    // the reverse: a GET whose download has no path set.
    post.Download = HttpDownload{(folder / "x").string(), std::nullopt, ""};
    EXPECT_EQ(Run(post).Kind, HttpResultKind::OtherError);
    HttpRequest noPath = HttpRequest::Get(peer.LoadPath("b", "v") + "/x");
    noPath.Download = HttpDownload{};
    EXPECT_EQ(Run(noPath).Kind, HttpResultKind::OtherError);
    // Both were refused before anything was sent.
    EXPECT_EQ(peer.TotalRequests(), 0u);
}

}  // namespace
