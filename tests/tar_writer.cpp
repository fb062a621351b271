/*
 * Builds tar archives and gzip streams in memory, as strings. For an entry, tar_of appends a pax
 * block first when its name or link is over 100 bytes, then the ustar header, then a file's data.
 * Each part is filled up to a 512-byte boundary, which lets pad work from the total length alone.
 */
#include "tar_writer.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr std::size_t kBlock = 512;

// Writes width - 1 digits with zeros in front and leaves the field's last byte as it was: octal(h,
// 100, 8, 0644) puts "0000644" at 100, and byte 107 stays NUL.
void octal(std::string &header, std::size_t at, std::size_t width, unsigned long long value)
{
    std::string digits(width - 1, '0');
    for (std::size_t i = width - 1; i-- > 0; value /= 8)
        digits[i] = static_cast<char>('0' + value % 8);
    header.replace(at, width - 1, digits);
}

void pad(std::string &out)
{
    // The outer remainder adds nothing at a full block: 1,000 bytes get 24 more, 1,024 get none.
    out.append((kBlock - out.size() % kBlock) % kBlock, '\0');
}

std::string header_of(const std::string &name, char type, const std::string &link,
                      unsigned long long size, long long modified)
{
    std::string h(kBlock, '\0');
    h.replace(0, std::min<std::size_t>(name.size(), 100), name.substr(0, 100));
    octal(h, 100, 8, type == '5' ? 0755 : 0644);
    octal(h, 108, 8, 0);
    octal(h, 116, 8, 0);
    octal(h, 124, 12, size);
    octal(h, 136, 12, static_cast<unsigned long long>(modified));
    h[156] = type;
    h.replace(157, std::min<std::size_t>(link.size(), 100), link.substr(0, 100));
    h.replace(257, 6, std::string("ustar\0", 6));
    h.replace(263, 2, "00");
    // The checksum is summed with its own field as eight spaces, so every other field must be set
    // before this.
    h.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : h)
        sum += static_cast<unsigned char>(c);
    octal(h, 148, 7, sum);
    h[155] = ' ';
    return h;
}

// A pax record "LEN key=value\n", its length counting itself.
std::string record(const std::string &key, const std::string &value)
{
    // The 3 is the space, the '=' and the line end. For "path" and a value of 101 bytes body is
    // 108, and length climbs from 109 to 111, where its three digits and body add up.
    const std::size_t body = key.size() + value.size() + 3;
    std::size_t length = body + 1;
    while (std::to_string(length).size() + body != length)
        ++length;
    return std::to_string(length) + " " + key + "=" + value + "\n";
}

} // namespace

std::string tar_of(const std::vector<TarTestEntry> &entries)
{
    std::string out;
    for (const TarTestEntry &e : entries) {
        std::string pax;
        if (e.name.size() > 100)
            pax += record("path", e.name);
        if (e.link.size() > 100)
            pax += record("linkpath", e.link);
        if (!pax.empty()) {
            out += header_of("PaxHeader", 'x', "", pax.size(), e.modified);
            out += pax;
            pad(out);
        }
        // A link or a folder has size 0 and its bytes are not written, so the next header follows
        // at once.
        const bool data = e.type == '0';
        out += header_of(e.name, e.type, e.link, data ? e.bytes.size() : 0, e.modified);
        if (data) {
            out += e.bytes;
            pad(out);
        }
    }
    out.append(2 * kBlock, '\0');
    return out;
}

std::string gzip_of(const std::string &bytes)
{
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper instead of its own.
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    (void)deflateEnd(&z);
    if (done != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}
