// The HTTP client against a real TLS endpoint (openssl s_server) whose certificate comes from a test CA
// of our own: trusted when the setting "tls.caFile" names that CA, refused without it, and refused when
// the certificate is for another host. Verification is never turned off.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/config/Settings.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/ServicesRequired.h"

namespace {

// Makes a throwaway certificate authority and two server certificates with the openssl tool,
// serves them from two local s_server processes, and fetches from those through the real HTTP
// client. The suite set-up does this once and shares the directory and servers through static
// fields. A failing set-up step records its reason in problem_ and leaves a server pointer null,
// which the per-test SetUp turns into a skip or a failure. This limit bounds both the wait for a
// server to start and the wait for a reply.
constexpr auto kWaitLimit = std::chrono::seconds(20);

// Runs openssl with `arguments` in `directory`; its output when it fails.
std::optional<std::string> OpenSsl(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& directory) {
    // The directory is the child's working directory, which lets the callers pass bare file names
    // such as "ca.key".
    auto tool = e2e::ChildProcess::Start("openssl", arguments, {}, directory);
    if (!tool) {
        return "cannot start openssl";
    }
    const auto [output, status] = tool->ReadAllOutputAndWait();
    // An empty optional means success, so `if (auto failed = OpenSsl(...))` enters its branch on
    // failure.
    return status == 0 ? std::nullopt : std::optional<std::string>("openssl failed: " + output);
}

// A certificate signed by the test CA for the subject alternative name `san`.
std::optional<std::string> MakeServerCertificate(const std::filesystem::path& dir, const std::string& name,
                                                 const std::string& san) {
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before openssl reads it.
    std::ofstream(dir / (name + ".ext")) << "subjectAltName=" << san << "\n";
    // First step: a new key and a signing request. The request carries just the common name; the
    // alternative name is added when the CA signs.
    if (auto failed = OpenSsl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                               "-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name},
                              dir)) {
        return failed;
    }
    // Second step: the CA signs the request. The alternative name has to come in through -extfile,
    // and -CAcreateserial makes the CA's serial file if there is none yet, as for the first
    // certificate.
    return OpenSsl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile", name + ".ext"},
                   dir);
}

class TlsEndpointTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // `pattern` holds the real directory name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "skyward-tls-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            problem_ = "cannot make a temporary directory";
            return;
        }
        dir_ = pattern;
        // The self-signed CA comes first because both server certificates are signed with its
        // ca.key. Fetch is later given its ca.pem as the trusted file.
        if (auto failed = OpenSsl(
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Skyward Test CA"},
                dir_)) {
            problem_ = *failed;
            return;
        }
        for (const auto& [name, san] :
             {std::pair{"loopback", "IP:127.0.0.1"}, {"elsewhere", "DNS:elsewhere.test"}}) {
            if (auto failed = MakeServerCertificate(dir_, name, san)) {
                problem_ = *failed;
                return;
            }
        }
        matching_ = StartServer("loopback");
        mismatching_ = StartServer("elsewhere");
    }
    // The servers are released before their working directory is removed. The error_code overload
    // keeps a failed removal from throwing.
    static void TearDownTestSuite() {
        matching_.reset();
        mismatching_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    struct Server {
        e2e::ChildProcess process;
        int port;
    };

    // openssl s_server with `name`'s certificate on a free port, once it says it accepts.
    static std::unique_ptr<Server> StartServer(const std::string& name) {
        const int port = e2e::FreeLoopbackPort();
        const std::filesystem::path log = dir_ / (name + ".log");
        auto process = e2e::ChildProcess::Start("openssl",
                                                {"s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                                                 "-cert", name + ".pem", "-key", name + ".key", "-www"},
                                                {}, dir_, log);
        if (!process) {
            problem_ = "cannot start openssl s_server";
            return nullptr;
        }
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        // The loop also ends as soon as the process exits, so a server that cannot start is
        // reported without waiting out the whole limit.
        while (std::chrono::steady_clock::now() < deadline && process->Running()) {
            // The log is reopened and read from the start on each turn, since the server keeps
            // appending to it. s_server prints ACCEPT once it is listening.
            std::ifstream stream(log);
            std::stringstream text;
            text << stream.rdbuf();
            if (text.str().find("ACCEPT") != std::string::npos) {
                // The child process moves into the Server, so from here its lifetime follows the
                // returned pointer.
                return std::unique_ptr<Server>(new Server{std::move(*process), port});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        problem_ = "openssl s_server did not come up";
        return nullptr;
    }

    // The test body dereferences both server pointers unchecked, so it must not run while either
    // is null.
    void SetUp() override {
        if (!matching_ || !mismatching_) {
            SKIP_OR_FAIL_WITHOUT_SERVICES() << "no TLS test server: " << problem_;
        }
    }

    // GET https://127.0.0.1:<port>/ through a client made from settings with "tls.caFile" = `caFile`.
    static engine::HttpResponse Fetch(int port, const std::string& caFile) {
        engine::Settings settings;
        settings.Set("tls.caFile", caFile);
        engine::HttpClient client(
            std::make_shared<engine::CurlTransport>(engine::CurlTransportOptions::FromSettings(settings)));
        const engine::HttpCall call = client.Get("https://127.0.0.1:" + std::to_string(port) + "/");
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!call.Done() && std::chrono::steady_clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(call.Done());
        // A call that is still open at the deadline has already failed the expectation above; the
        // default response merely lets the caller go on.
        return call.Done() ? call.Response() : engine::HttpResponse{};
    }

    static inline std::filesystem::path dir_;
    static inline std::string problem_;
    static inline std::unique_ptr<Server> matching_;
    static inline std::unique_ptr<Server> mismatching_;
};

TEST_F(TlsEndpointTest, TheConfiguredCaIsTrustedAndEveryCheckStaysOn) {
    struct Case {
        const char* name;
        bool matchingCertificate;
        bool withCa;
        bool answered;
    };
    // The second and third cases each change one thing from the first, the CA setting or the
    // certificate, so a refusal points to that one check.
    const Case cases[] = {
        {"our CA, certificate for 127.0.0.1", true, true, true},
        {"system store only", true, false, false},
        {"our CA, certificate for another host", false, true, false},
    };
    for (const Case& c : cases) {
        const int port = c.matchingCertificate ? matching_->port : mismatching_->port;
        const engine::HttpResponse response = Fetch(port, c.withCa ? (dir_ / "ca.pem").string() : "");
        if (c.answered) {
            EXPECT_TRUE(response.Succeeded()) << c.name << ": " << response.error;
        } else {
            // Asking for the Tls failure kind keeps a timeout or a refused connection from passing
            // as a rejected certificate.
            EXPECT_EQ(response.failure, engine::HttpFailure::Tls) << c.name << ": " << response.error;
            EXPECT_TRUE(response.body.empty()) << c.name;
        }
    }
}

}  // namespace
