#include "app/net/http.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

struct UrlCase {
    const char* url;
    bool allowed;
};

// The https-only, loopback-only rule every request of the app passes.
TEST(HttpRules, OnlyHttpsOrPlainHttpToThisMachineIsAccepted) {
    const UrlCase cases[] = {
        {"https://example.supabase.co", true},
        {"https://example.com:8443/path?q=1", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"http://127.0.0.1:54321", true},
        {"http://[::1]:8080/manifest.json", true},
        {"http://localhost:3000", true},
        {"HTTP://LOCALHOST/", true},
        {"http://LocalHost:80", true},
        {"http://example.com", false},
        {"http://localhost.evil.example", false},
        {"http://127.0.0.1.nip.example", false},
        {"http://evil.example/127.0.0.1", false},
        {"http://evil.example?host=localhost", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://localhost@evil.example:80/", false},
        {"http://evil.example@127.0.0.1/", false},
        {"https://user:secret@example.com/", false},
        {"http://[::ffff:127.0.0.1]/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
        {"https://", false},
        {"", false},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(http::isSecureOrLoopback(QUrl(QString::fromUtf8(c.url), QUrl::StrictMode)),
                  c.allowed)
            << c.url;
    }
}

struct RedirectCase {
    const char* from;
    const char* to;
    bool sameOrigin;
    bool secure;
};

// Requests with a key follow redirects only within their origin; the updater's
// may go to another https host; none leaves https.
TEST(HttpRules, RedirectsStayInTheOriginOrAtLeastOnHttps) {
    const RedirectCase cases[] = {
        {"https://a.example/x", "https://a.example/y", true, true},
        {"https://a.example/x", "https://A.EXAMPLE:443/y", true, true},
        {"https://a.example/x", "https://b.example/y", false, true},
        {"https://a.example/x", "https://a.example:8443/y", false, true},
        {"https://a.example/x", "http://a.example/y", false, false},
        {"https://localhost/x", "http://localhost/y", false, false},
        {"http://127.0.0.1:9/x", "http://127.0.0.1:9/y", true, true},
        {"http://127.0.0.1:9/x", "http://127.0.0.1:10/y", false, true},
        {"http://127.0.0.1:9/x", "https://a.example/y", false, true},
        {"http://127.0.0.1:9/x", "http://a.example/y", false, false},
        {"https://a.example/x", "https://user@a.example/y", false, false},
    };
    for (const RedirectCase& c : cases) {
        const QUrl from(QString::fromUtf8(c.from));
        const QUrl to(QString::fromUtf8(c.to));
        EXPECT_EQ(http::redirectAllowed(from, to, http::Redirects::sameOrigin), c.sameOrigin)
            << c.from << " -> " << c.to;
        EXPECT_EQ(http::redirectAllowed(from, to, http::Redirects::secure), c.secure)
            << c.from << " -> " << c.to;
    }
}

} // namespace
} // namespace orvanta
