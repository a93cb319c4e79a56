#include "platform/text/textconv.h"

#include <cerrno>
#include <iconv.h>

#include "platform/text/codepage.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendValidUtf8(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = CharLength(text.substr(i));
        bool ok = b < 0x80 || n > 1;
        if (ok && n == 3) {
            // Reject overlong forms and UTF-16 surrogates, which CharLength lets through.
            auto b1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(b == 0xE0 && b1 < 0xA0) && !(b == 0xED && b1 >= 0xA0);
        } else if (ok && n == 4) {
            auto b1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(b == 0xF0 && b1 < 0x90) && !(b == 0xF4 && b1 >= 0x90);
        }
        if (ok)
            out.append(text.substr(i, n));
        else
            out.append(kReplacement);
        i += ok ? n : 1;
    }
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts text, replacing each byte that does not convert by replacement.
    std::string Convert(std::string_view text, std::string_view replacement) {
        std::string out;
        char chunk[256];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* dst = chunk;
            std::size_t dstLeft = sizeof chunk;
            std::size_t rc = iconv(m_cd, &in, &inLeft, &dst, &dstLeft);
            out.append(chunk, static_cast<std::size_t>(dst - chunk));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
                out.append(replacement);
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
                if (!Converts(in, inLeft)) {
                    ++in;
                    --inLeft;
                }
            }
        }
        return out;
    }

private:
    // Whether the conversion can step past the first bytes of what is left. A converter
    // normally stops in front of the bytes it refuses, which are then skipped one by one;
    // some (glibc's CP949 on an unassigned pair) step past them first, and then what follows
    // must not be skipped: there may even be nothing left.
    bool Converts(char* in, std::size_t inLeft) {
        if (inLeft == 0)
            return true;
        char chunk[16];
        char* dst = chunk;
        std::size_t dstLeft = sizeof chunk;
        char* probe = in;
        iconv(m_cd, &probe, &inLeft, &dst, &dstLeft);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return probe != in;
    }

    iconv_t m_cd;
};

} // namespace

std::string AnsiToUtf8(std::string_view text) {
    std::string out;
    if (GetSelectedCodePage() == CP_UTF8) {
        AppendValidUtf8(out, text);
        return out;
    }
    Iconv cd("UTF-8", SelectedCharsetName());
    if (!cd.valid()) {
        for (char c : text)
            out.append(static_cast<unsigned char>(c) < 0x80 ? std::string_view(&c, 1)
                                                            : kReplacement);
        return out;
    }
    return cd.Convert(text, kReplacement);
}
