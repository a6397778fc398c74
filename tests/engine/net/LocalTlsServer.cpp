// LocalTlsServer: certificate made with OpenSSL at start-up, blocking TLS on its own thread.
#include "tests/engine/net/LocalTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <csignal>
#include <cstdio>
#include <random>

namespace engine::test {
namespace {

// Runs a small HTTPS responder on a loopback port with a certificate made on the spot. The
// constructor creates a key, has SelfSignedCertificate build and sign a certificate for it, writes
// that certificate out for clients to trust, and loads both into the TLS context before it listens
// and starts Serve on a thread. Serve makes its sessions from that context, so the destructor
// first stops the listener and joins the thread, and only then frees the context and removes the
// file.
X509* SelfSignedCertificate(EVP_PKEY* key) {
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago until an hour from now, so a slightly late clock still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Skyward test"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address against the subject alternative name, not the CN, and CA:TRUE
    // lets the certificate serve as its own trust anchor.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(certificate, extension, -1);
        // X509_add_ext stores a copy, so the local extension is still ours to free.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers everything set above.
    X509_sign(certificate, key, EVP_sha256());
    return certificate;
}

}  // namespace

LocalTlsServer::LocalTlsServer() {
    // A client that rejects the certificate hangs up mid-handshake; the write that follows must not
    // kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = SelfSignedCertificate(key);
    // The random number keeps test processes that run at the same time from overwriting each
    // other's file.
    certificateFile_ = std::filesystem::temp_directory_path() /
                       ("skyward-test-ca-" + std::to_string(std::random_device{}()) + ".pem");
    FILE* file = std::fopen(certificateFile_.c_str(), "w");
    PEM_write_X509(file, certificate);
    std::fclose(file);

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    // The context holds its own references to the certificate and key, so the local ones can go.
    X509_free(certificate);
    EVP_PKEY_free(key);
    context_ = context;

    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port was left at 0, so the kernel picks the port and getsockname reads it back.
    const int bound = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    assert(bound == 0 && "cannot bind a loopback port");
    (void)bound;
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 16);
    server_ = std::thread([this] { Serve(); });
}

LocalTlsServer::~LocalTlsServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    server_.join();
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
    std::filesystem::remove(certificateFile_);
}

void LocalTlsServer::Serve() {
    while (true) {
        const int connection = accept(listener_, nullptr, nullptr);
        // accept fails once the destructor has shut the listener down, which is how this thread
        // ends.
        if (connection < 0) {
            return;
        }
        SSL* tls = SSL_new(static_cast<SSL_CTX*>(context_));
        SSL_set_fd(tls, connection);
        // A failed handshake, such as a client refusing the certificate, skips to the cleanup, and
        // the next connection is still served.
        if (SSL_accept(tls) == 1) {
            std::string request;
            char buffer[2048];
            // Reads up to the blank line that ends the head; one read may bring only part of it.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(tls, buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string reply =
                "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure";
            SSL_write(tls, reply.data(), static_cast<int>(reply.size()));
            // Sends the TLS close notice, so the client sees an orderly end and not a cut-off
            // stream.
            SSL_shutdown(tls);
        }
        SSL_free(tls);
        // SSL_set_fd leaves the socket with the caller, so SSL_free does not close it.
        close(connection);
    }
}

}  // namespace engine::test
