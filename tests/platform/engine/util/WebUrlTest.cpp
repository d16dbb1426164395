/*
 * Puts one table of addresses through WebUrl::Classify and IsWebUrl and checks that the two agree:
 * IsWebUrl must be true for exactly the rows whose expected scheme is not None.
 */
#include "platform/engine/util/WebUrl.h"

#include <gtest/gtest.h>

#include <string>

TEST(WebUrl, AcceptsOnlyHttpAndHttpsWithAHost)
{
    struct Case
    {
        std::string url;
        WebUrl::Scheme expected;
    };
    using S = WebUrl::Scheme;
    const Case cases[] = {
        {"http://example.org", S::Http},
        {"https://example.org/path?q=1#frag", S::Https},
        {"HTTPS://Example.org", S::Https},
        {"hTTp://127.0.0.1:8080/", S::Http},
        {"https://例え.jp/", S::Https},
        {"", S::None},
        {"http://", S::None},
        {"http:///etc/passwd", S::None},
        {"https://?x", S::None},
        {"file:///etc/passwd", S::None},
        {"javascript:alert(1)", S::None},
        {"ftp://example.org", S::None},
        {"httpx://example.org", S::None},
        {"http:example.org", S::None},
        {" http://example.org", S::None},
        {"http://a b", S::None},
        {"http://a\tb", S::None},
        {"http://a\nb", S::None},
        {std::string("http://a\0b", 10), S::None},
        {"http://a\x7f", S::None},
        {"example.org", S::None},
        {"-http://example.org", S::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebUrl::Classify(c.url), c.expected);
        EXPECT_EQ(WebUrl::IsWebUrl(c.url), c.expected != S::None);
    }
}
