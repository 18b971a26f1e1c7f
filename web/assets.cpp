#include "web/assets.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "web/markup.hpp"

namespace orvane::web {

namespace {

struct Colour {
  std::uint8_t red, green, blue;
};

// A picture of up to four colours as rows of characters: '.' is transparent, '1' to '3' the
// colours of the palette.
struct Picture {
  std::array<Colour, 3> palette;
  std::vector<std::string_view> rows;
};

void putWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// The picture as a GIF89a file with a transparent background. The image data is LZW of 8-bit
// codes with a clear code before every run of 100 pixels, so the code table never grows past its
// first width and each code is one byte: simple to write, and every decoder reads it.
std::string encodeGif(const Picture& picture) {
  const unsigned height = static_cast<unsigned>(picture.rows.size());
  const unsigned width = static_cast<unsigned>(picture.rows.front().size());
  std::string out = "GIF89a";
  putWord(out, width);
  putWord(out, height);
  out += static_cast<char>(0xF1);  // a global table of 4 colours, 8 bits per primary
  out += '\0';                     // background: colour 0
  out += '\0';                     // square pixels
  out += "\xFF\xFF\xFF";           // colour 0, shown as transparent
  for (const Colour& colour : picture.palette) {
    out += static_cast<char>(colour.red);
    out += static_cast<char>(colour.green);
    out += static_cast<char>(colour.blue);
  }
  // Graphic control extension: colour 0 is transparent.
  out += "\x21\xF9\x04\x01";
  out += std::string(3, '\0');
  out += '\0';
  out += ',';
  putWord(out, 0);
  putWord(out, 0);
  putWord(out, width);
  putWord(out, height);
  out += '\0';  // no local table, not interlaced

  constexpr int kCodeSize = 7;  // codes 0-127 are pixels, 128 clears, 129 ends
  constexpr char kClear = static_cast<char>(1 << kCodeSize);
  constexpr char kEnd = static_cast<char>((1 << kCodeSize) + 1);
  std::string codes;
  int run = 0;
  for (const std::string_view row : picture.rows) {
    for (const char cell : row) {
      if (run % 100 == 0) codes += kClear;
      ++run;
      codes += cell == '.' ? '\0' : static_cast<char>(cell - '0');
    }
  }
  codes += kEnd;
  out += static_cast<char>(kCodeSize);
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::string block = codes.substr(at, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += '\0';
  out += ';';
  return out;
}

void putDword(std::string& out, unsigned value) {
  putWord(out, value & 0xFFFF);
  putWord(out, value >> 16);
}

// The picture as an icon file holding one 32-bit bitmap (rows bottom-up, blue-green-red-alpha,
// then the transparency mask that older readers use), the form browsers ask for at /favicon.ico.
std::string encodeIco(const Picture& picture) {
  const unsigned height = static_cast<unsigned>(picture.rows.size());
  const unsigned width = static_cast<unsigned>(picture.rows.front().size());
  const unsigned maskRow = (width + 31) / 32 * 4;
  const unsigned imageSize = 40 + width * height * 4 + maskRow * height;
  std::string out;
  putWord(out, 0);  // reserved
  putWord(out, 1);  // an icon
  putWord(out, 1);  // one image
  out += static_cast<char>(width);
  out += static_cast<char>(height);
  out += '\0';  // no palette
  out += '\0';
  putWord(out, 1);   // planes
  putWord(out, 32);  // bits per pixel
  putDword(out, imageSize);
  putDword(out, 22);  // the image follows the directory
  putDword(out, 40);
  putDword(out, width);
  putDword(out, height * 2);  // the bitmap and its mask
  putWord(out, 1);
  putWord(out, 32);
  for (int field = 0; field < 6; ++field) putDword(out, 0);  // uncompressed, no palette
  std::string mask;
  for (unsigned y = height; y-- > 0;) {
    const std::string_view row = picture.rows[y];
    std::string maskBits(maskRow, '\0');
    for (unsigned x = 0; x < width; ++x) {
      if (row[x] == '.') {
        out += std::string(4, '\0');
        maskBits[x / 8] = static_cast<char>(maskBits[x / 8] | (0x80 >> (x % 8)));
        continue;
      }
      const Colour& colour = picture.palette[static_cast<std::size_t>(row[x] - '1')];
      out += static_cast<char>(colour.blue);
      out += static_cast<char>(colour.green);
      out += static_cast<char>(colour.red);
      out += '\xFF';
    }
    mask += maskBits;
  }
  return out + mask;
}

}  // namespace

std::string faviconIco() {
  static const std::string ico =
      encodeIco(Picture{{Colour{23, 50, 79}, Colour{255, 255, 255}, Colour{240, 162, 2}},
                        {
                            "..111111111111..",
                            ".11111111111111.",
                            "1111111111111111",
                            "1111122222211111",
                            "1111222222221111",
                            "1112221111222111",
                            "1112211111122111",
                            "1112211111122111",
                            "1112211111122111",
                            "1112211111122111",
                            "1112221111222111",
                            "1111222222221111",
                            "1111122222211111",
                            "1111111111111111",
                            ".13333333333331.",
                            "..111111111111..",
                        }});
  return ico;
}

std::string padlockGif() {
  static const std::string gif =
      encodeGif(Picture{{Colour{60, 60, 60}, Colour{212, 160, 23}, Colour{255, 236, 150}},
                        {
                            "....1111....",
                            "...1....1...",
                            "..1......1..",
                            "..1......1..",
                            "..1......1..",
                            ".1111111111.",
                            ".1322222221.",
                            ".1222222221.",
                            ".1222112221.",
                            ".1222112221.",
                            ".1222212221.",
                            ".1222222221.",
                            ".1111111111.",
                        }});
  return gif;
}

std::string tickboxOnGif() {
  static const std::string gif =
      encodeGif(Picture{{Colour{80, 80, 80}, Colour{34, 139, 34}, Colour{255, 255, 255}},
                        {
                            "1111111111111",
                            "1333333333331",
                            "1333333333231",
                            "1333333332231",
                            "1333333322331",
                            "1323333223331",
                            "1322332233331",
                            "1332222333331",
                            "1333223333331",
                            "1333333333331",
                            "1333333333331",
                            "1333333333331",
                            "1111111111111",
                        }});
  return gif;
}

std::optional<Asset> findAsset(std::string_view path) {
  const auto endsWith = [path](std::string_view tail) {
    return path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail;
  };
  if (path == "/favicon.ico") return Asset{faviconIco(), "image/x-icon"};
  if (endsWith("/custom/padlock.gif")) return Asset{padlockGif(), "image/gif"};
  if (endsWith("/custom/tickbox_on.gif")) return Asset{tickboxOnGif(), "image/gif"};
  if (endsWith("/common/paf.js")) {
    return Asset{*embeddedFile("static/common/paf.js"), "text/javascript; charset=utf-8"};
  }
  struct StaticFile {
    std::string_view path;
    std::string_view file;
    std::string_view contentType;
  };
  static constexpr StaticFile kFiles[] = {
      {"/static/site.css", "static/site.css", "text/css; charset=utf-8"},
      {"/static/site.js", "static/site.js", "text/javascript; charset=utf-8"},
  };
  for (const StaticFile& file : kFiles) {
    if (path == file.path) {
      return Asset{*embeddedFile(file.file), std::string(file.contentType)};
    }
  }
  return std::nullopt;
}

}  // namespace orvane::web
