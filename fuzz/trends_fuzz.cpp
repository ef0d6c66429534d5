// The trends program's outputs of any log: each must parse as what it claims to be. The CSV files
// as RFC 4180 with rows of the header's width, every JSON line as one JSON value, the page and its
// SVG as well-formed markup; all of it UTF-8 without control characters (C0 or C1) beyond the line
// ends.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_log_dir.h"
#include "trends/exports.h"
#include "trends/html_page.h"
#include "trends/period.h"

namespace {

// The trap ends the process at the failed check, so code after a Check may rely on what was
// tested. `what` is a label for whoever reads the source and is never printed.
[[noreturn]] void Fail(const char* what) {
  __builtin_trap();
  (void)what;
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// UTF-8, with no C0 control but the line ends `allowed`, and no C1 control.
void CheckText(std::string_view s, std::string_view allowed) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      Check((b >= 32 && b != 127) || allowed.find(static_cast<char>(b)) != std::string_view::npos,
            "control byte");
      ++i;
      continue;
    }
    // The lead byte gives the length of the sequence: E2 starts three bytes, C3 two. Bytes 80 to
    // C1 give 0 and fail, since they are continuation bytes or could only start an overlong form.
    const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    // The length is tested before the loop below reads s[i + k], so a sequence cut off at the end
    // of the text fails here and is never read past.
    Check(n > 0 && b < 0xF5 && i + n <= s.size(), "not UTF-8");
    for (size_t k = 1; k < n; ++k) {
      Check((static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80, "not UTF-8");
    }
    // U+0080 to U+009F are written C2 80 to C2 9F, so C2 85 fails while C2 A0, the no-break space,
    // passes.
    Check(!(b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0), "C1 control");
    i += n;
  }
}

void CheckCsv(std::string_view s) {
  CheckText(s, "\r\n");
  // `fields` starts at 1 because a row has one field more than it has commas: "a,b" and its line
  // end count 2.
  size_t width = 0, fields = 1, i = 0;
  bool first_row = true;
  while (i < s.size()) {
    if (s[i] == '"') {
      for (++i;; ++i) {
        Check(i < s.size(), "open quote");
        // A quote ends the field only when no second quote follows. In "a""b" with its outer
        // quotes, the pair at 2 and 3 is stepped over as one literal quote and the field ends at
        // 5.
        if (s[i] == '"' && (i + 1 >= s.size() || s[i + 1] != '"')) break;
        if (s[i] == '"') ++i;
      }
      ++i;
    } else {
      while (i < s.size() && s[i] != ',' && s[i] != '\r') {
        Check(s[i] != '"' && s[i] != '\n', "bare quote or line end");
        ++i;
      }
    }
    // The last row needs its line end too, so text that stops right after a field fails.
    Check(i < s.size(), "row without end");
    if (s[i] == ',') {
      ++fields;
      ++i;
      continue;
    }
    // This also refuses text after a closing quote, as what follows a field must be a comma or CR
    // LF.
    Check(s.substr(i, 2) == "\r\n", "row end");
    i += 2;
    if (first_row) width = fields;
    Check(fields == width, "row width");
    first_row = false;
    fields = 1;
  }
}

// A recursive descent over one line, with `i` left just past whatever was parsed. It takes no
// blanks, fractions, true, false or null, so an export that begins to write one must have it added
// here.
struct Json {
  std::string_view s;
  size_t i = 0;
  void Value(int depth) {
    // The depth bound keeps nested input from using up the stack: depths 0 to 63 pass.
    Check(depth < 64 && i < s.size(), "json end");
    const char c = s[i];
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i;
      // An empty object or array is settled here, because the loop below demands a value on each
      // round. That is also why [1,] fails: after the comma, the bracket is no value.
      if (i < s.size() && s[i] == close) {
        ++i;
        return;
      }
      for (;;) {
        if (close == '}') {
          Check(i < s.size() && s[i] == '"', "json key");
          String();
          Check(i < s.size() && s[i] == ':', "json colon");
          ++i;
        }
        Value(depth + 1);
        Check(i < s.size(), "json end");
        if (s[i] == close) {
          ++i;
          return;
        }
        Check(s[i] == ',', "json comma");
        ++i;
      }
    }
    if (c == '"') return String();
    Check(c == '-' || (c >= '0' && c <= '9'), "json value");
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  void String() {
    for (++i;; ++i) {
      Check(i < s.size(), "json string end");
      if (s[i] == '"') break;
      // The byte after a backslash is stepped over here, so an escaped quote does not end the
      // string.
      if (s[i] == '\\') {
        ++i;
        Check(i < s.size() && std::string_view("\"\\/bfnrtu").find(s[i]) != std::string_view::npos,
              "json escape");
      }
    }
    ++i;
  }
};

void CheckJsonLines(std::string_view s) {
  CheckText(s, "\n");
  while (!s.empty()) {
    const size_t end = s.find('\n');
    Check(end != std::string_view::npos, "json line end");
    Json json{s.substr(0, end)};
    json.Value(0);
    // Value stops after one value, so anything left on the line shows as a difference: {"a":1}x
    // stops at 7 where the line ends at 8.
    Check(json.i == end, "json trailing bytes");
    s.remove_prefix(end + 1);
  }
}

// Tags balanced (void elements aside), attribute values quoted, no "<" or bare "&" in text.
void CheckMarkup(std::string_view s) {
  CheckText(s, "\n");
  // The names of the elements still open, innermost last. They are views into `s` and need it to
  // stay alive.
  std::vector<std::string_view> open;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '&') {
      const size_t semi = s.find(';', i);
      // The limit of 8 keeps a stray ampersand from pairing with a distant semicolon; &amp; has
      // its semicolon at distance 4.
      Check(semi != std::string_view::npos && semi - i <= 8, "bare &");
      for (size_t k = i + 1; k < semi; ++k) {
        const char c = s[k];
        Check((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '#', "entity");
      }
      i = semi + 1;
      continue;
    }
    if (s[i] != '<') {
      Check(s[i] != '>', "bare >");
      ++i;
      continue;
    }
    if (s.substr(i, 9) == "<!DOCTYPE") {
      i = s.find('>', i) + 1;
      continue;
    }
    const bool closing = s.substr(i, 2) == "</";
    size_t k = i + (closing ? 2 : 1);
    const size_t name_from = k;
    while (k < s.size() && ((s[k] >= 'a' && s[k] <= 'z') || (s[k] >= '0' && s[k] <= '9'))) ++k;
    const std::string_view name = s.substr(name_from, k - name_from);
    // Names are lower-case letters and digits only, so an upper-case tag or a markup comment ends
    // up with an empty name and fails.
    Check(!name.empty(), "tag name");
    // Attributes: name="value", the value without "<" or a quote.
    while (k < s.size() && s[k] != '>' && s[k] != '/') {
      Check(s[k] == ' ', "attribute space");
      ++k;
      while (k < s.size() && s[k] != '=' && s[k] != '>') {
        Check(s[k] != '"' && s[k] != '<' && s[k] != ' ', "attribute name");
        ++k;
      }
      Check(s.substr(k, 2) == "=\"", "attribute value");
      k = s.find('"', k + 2);
      Check(k != std::string_view::npos, "attribute end");
      // The search starts at 1 to pass over the tag's own "<" at 0.
      Check(s.substr(i, k - i).find('<', 1) == std::string_view::npos, "< in attribute");
      ++k;
    }
    Check(k < s.size(), "tag end");
    const bool self_closed = s[k] == '/';
    if (self_closed) {
      Check(k + 1 < s.size() && s[k + 1] == '>', "tag end");
      ++k;
    }
    i = k + 1;
    if (closing) {
      // A closing tag must match the innermost open one, so <b><i></b> fails although both names
      // are on the stack.
      Check(!open.empty() && open.back() == name, "unbalanced tag");
      open.pop_back();
    } else if (!self_closed && name != "meta") {
      // Only `meta` may go without a slash. Another void element written that way would stay on
      // the stack and fail as unbalanced or unclosed.
      open.push_back(name);
    }
  }
  Check(open.empty(), "unclosed tag");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nvfuzz::WriteLog(data, size);
  nv::Settings settings;
  settings.log_path = nvfuzz::LogDir();
  settings.default_from = "local";
  std::string json;
  nv::trends::PeriodBuilder builder(
      {}, [&](const nv::trends::DayRow& row, const nv::history::Day& tally) {
        json += nv::trends::JsonLine(row, tally);
      });
  const nv::trends::DayScan scan = nv::trends::ScanAllDays(settings, {1997, 3, 20}, builder);
  const nv::trends::Period period = builder.Finish(scan.logs);
  CheckJsonLines(json);
  for (const nv::trends::CsvFile& file : nv::trends::CsvFiles(period)) CheckCsv(file.bytes);
  // The title holds angle brackets and a lone 0x81, which is not UTF-8, so the page passes only if
  // it escapes the one and converts or drops the other. The date is the day that kTodayKey names.
  CheckMarkup(nv::trends::HtmlPage(period, builder.Page({1997, 3, 20}), "Fuzz <BBS> \x81",
                                   "1997-03-21 00:15"));
  return 0;
}
