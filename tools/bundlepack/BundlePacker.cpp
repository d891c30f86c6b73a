/*
 * Turns a JSON packing list into a folder of zip bundles plus the index files that describe them.
 * Pack reads the list and, if given, the assets table that maps ids to paths, then collects the
 * files of each bundle and has WriteZip store them. The manifest and the bundle table are written
 * after the bundles they describe, and filelist.txt after those, since it holds digests of the
 * finished archives. Loose resource files are copied last. Failures come back as false with a text
 * in error, and files already written by then stay on disk.
 */
#include "tools/bundlepack/BundlePacker.h"

#include <zip.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/Utf8.h"
#include "engine/resources/SafePath.h"
#include "framework/utils/AtomicFile.h"
#include "framework/utils/Crypto.h"

namespace bundlepack {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Table folders are spelled with underscores for separators: "UI_Icon" becomes "UI/Icon". This is
// applied to the dir column only, so an underscore in a file name survives.
std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '_', '/');
  return s;
}

bool ReadBytes(const fs::path& p, Bytes& out, std::string& error) {
  std::error_code ec;
  // A folder opens as a stream but throws on the first read.
  if (!fs::is_regular_file(p, ec)) {
    error = "cannot read " + p.string() + ": not a file";
    return false;
  }
  try {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      error = "cannot read " + p.string();
      return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
  } catch (const std::exception& e) {
    error = "cannot read " + p.string() + ": " + e.what();
    return false;
  }
}

bool WriteFileAtomic(const fs::path& p, const Bytes& bytes, std::string& error) {
  // The view points into bytes without copying, so it is good only for the length of this call.
  return ZVK::AtomicFile::Write(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Replaces ${key} for the keys in vars and leaves unknown tokens as they are. Keys are taken in
// map order, so with A = "${B}/x" and B = "c" the text "${A}" ends as "c/x", while a token of an
// earlier key inside a later value is not expanded.
std::string Expand(std::string s, const std::map<std::string, std::string>& vars) {
  for (const auto& [k, v] : vars) {
    const std::string token = "${" + k + "}";
    // The search goes on behind the inserted value. Starting again at pos would never end for a
    // value that contains its own token.
    for (auto pos = s.find(token); pos != std::string::npos; pos = s.find(token, pos + v.size()))
      s.replace(pos, token.size(), v);
  }
  return s;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) out.push_back(cell);
  // getline reports no cell after a final tab. For "1\t\t" the loop gives two cells, and this adds
  // the third, so the columns still line up with the header.
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

}  // namespace

// The path has no suffix: dir "UI_Icon" and name "a" give "UI/Icon/a". A row without a name stands
// for the folder itself.
std::string AssetRow::ResourcesPath() const { return name.empty() ? Slashes(dir) : Slashes(dir) + "/" + name; }

// The same row with suffix ".png" gives "Assets/Res/UI/Icon/a.png". For a folder row the suffix is
// left out.
std::string AssetRow::AssetPath() const { return "Assets/Res/" + ResourcesPath() + (name.empty() ? "" : suffix); }

// Adds to rows without clearing it. On an error the rows read so far remain in the map, so the
// caller should use it only after true.
bool ReadAssetsTable(const fs::path& tsv, std::map<int, AssetRow>& rows, std::string& error) {
  Bytes bytes;
  if (!ReadBytes(tsv, bytes, error)) {
    error = "cannot read the assets table " + tsv.string() + " (" + error + ")";
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  std::vector<std::string> header;
  int lineNo = 0;
  // -1 marks a column not found yet, and the header check below relies on it.
  int cId = -1, cDir = -1, cName = -1, cSuffix = -1;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The difference in length is the size of the byte order mark, or 0 without one. It must go
    // before the tests below, or a first line starting with '#' would be taken for the header and
    // a first column "id" would not be recognised.
    if (lineNo == 1) line.erase(0, line.size() - engine::utf8::StripBom(line).size());
    if (line.empty() || line[0] == '#') continue;
    auto cells = SplitTabs(line);
    // The first line that is neither empty nor a comment is the header, so the columns may stand
    // in any order.
    if (header.empty()) {
      header = cells;
      for (int i = 0; i < static_cast<int>(header.size()); ++i) {
        // A header cell may carry more text after a colon: "id:int" counts as "id". Without a
        // colon find gives npos, and substr keeps the whole cell.
        std::string h = header[i].substr(0, header[i].find(':'));
        if (h == "id") cId = i;
        if (h == "dir") cDir = i;
        if (h == "name") cName = i;
        if (h == "suffix") cSuffix = i;
      }
      if (cId < 0 || cDir < 0 || cName < 0 || cSuffix < 0) {
        error = "the assets table lacks one of the columns id, dir, name, suffix";
        return false;
      }
      continue;
    }
    // A row may be shorter than the header; its missing cells read as empty.
    auto cell = [&](int i) { return i < static_cast<int>(cells.size()) ? cells[i] : std::string(); };
    AssetRow r;
    try {
      // stoi throws on an empty cell as well, so a row without an id stops the whole read instead
      // of being skipped.
      r.id = std::stoi(cell(cId));
    } catch (...) {
      error = "assets table line " + std::to_string(lineNo) + ": id is not a number";
      return false;
    }
    r.dir = cell(cDir);
    r.name = cell(cName);
    r.suffix = cell(cSuffix);
    rows.emplace(r.id, r);  // first row of an id wins, as in the game
  }
  return true;
}

// Builds the archive under a temporary name and renames it when complete, so a failure on the way
// leaves an older file at path as it was.
bool WriteZip(const fs::path& path, const std::vector<std::pair<std::string, Bytes>>& entries,
              std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path tmp = path.string() + ".tmp";
  // A leftover from an interrupted run is removed first. ec is ignored, since usually there is
  // nothing to remove.
  fs::remove(tmp, ec);
  int err = 0;
  zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) {
    error = "cannot create " + tmp.string();
    return false;
  }
  for (const auto& [name, data] : entries) {
    // libzip keeps a pointer to data and reads it only in zip_close, so entries must stay
    // unchanged until then.
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_int64_t idx = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      // zip_file_add takes over the source only when it succeeds. After a failure it still belongs
      // to this function.
      if (src) zip_source_free(src);
      error = "cannot add " + name + " to " + path.string() + ": " + zip_strerror(z);
      zip_discard(z);
      fs::remove(tmp, ec);
      return false;
    }
    // Without a fixed time the entry would carry the moment of packing, and the digest in
    // filelist.txt would change between runs with equal content.
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), 315532800 /* 1980-01-01 */, 0);
  }
  if (entries.empty()) {
    // libzip writes nothing for an empty archive; an empty bundle is still a file.
    zip_discard(z);
    const Bytes empty = {0x50, 0x4B, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return WriteFileAtomic(path, empty, error);
  }
  // When zip_close fails, the archive stays open and has to be given up with zip_discard. The
  // error text is taken first, because it lives in z.
  if (zip_close(z) != 0) {
    error = "cannot write " + tmp.string() + ": " + zip_strerror(z);
    zip_discard(z);
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    // The text is composed before the cleanup, since fs::remove overwrites ec.
    error = "cannot rename " + tmp.string() + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool Pack(const Options& o, std::string& error) {
  Bytes listBytes;
  if (!ReadBytes(o.packingList, listBytes, error)) {
    error = "cannot read the packing list " + o.packingList.string() + " (" + error + ")";
    return false;
  }
  // With exceptions switched off here, broken JSON comes back as a discarded value, which the next
  // check turns into an error text.
  json list = json::parse(listBytes.begin(), listBytes.end(), nullptr, false);
  if (list.is_discarded() || !list.is_object()) {
    error = "the packing list is not a JSON object";
    return false;
  }
  std::map<int, AssetRow> rows;
  // The table is optional. Without it rows stays empty, and an asset given by id fails as having
  // no row.
  if (!o.assetsTable.empty() && !ReadAssetsTable(o.assetsTable, rows, error)) return false;

  // Variables are expanded first, so "${root}/a.png" may turn out absolute and is then used as it
  // is; a relative result is taken from sourceRoot. A value that is not a string throws, so this
  // is called only inside the try block.
  auto source = [&](const json& j) -> fs::path {
    fs::path p = Expand(j.get<std::string>(), o.vars);
    return p.is_absolute() ? p : o.sourceRoot / p;
  };
  // The id wins when an asset has both an id and an assetPath.
  auto assetPathOf = [&](const json& a, std::string& out) -> bool {
    if (a.contains("id")) {
      auto it = rows.find(a["id"].get<int>());
      if (it == rows.end()) {
        error = "asset id " + std::to_string(a["id"].get<int>()) + " has no row in the assets table";
        return false;
      }
      out = it->second.AssetPath();
      return true;
    }
    if (a.contains("assetPath") && a["assetPath"].is_string()) {
      out = a["assetPath"].get<std::string>();
      return true;
    }
    error = "an asset needs an \"id\" or an \"assetPath\"";
    return false;
  };

  const fs::path bundleDir = o.outDir / "AssetBundles";
  json manifest = {{"bundles", json::array()}};
  json table = {{"listBundleTable", json::array()}};
  std::set<std::string> bundleNames;
  // Asset paths across the bundles, as the bundle table has to lead from a path to a single
  // bundle.
  std::set<std::string> keys;
  std::vector<std::string> written;

  try {
    if (!list.contains("bundles") || !list["bundles"].is_array()) {
      error = "the packing list has no \"bundles\" list";
      return false;
    }
    // The names are gathered in a pass of their own, so that a bundle may depend on one that comes
    // later in the list.
    for (const auto& b : list["bundles"]) bundleNames.insert(b.at("name").get<std::string>());
    for (const auto& b : list["bundles"]) {
      const std::string name = b.at("name").get<std::string>();
      // The four fixed names are files that Pack writes into the same folder, and a bundle of that
      // name would collide with them.
      if (!engine::IsSafeRelativeName(name) || name == "AssetBundles" || name == "bundletable" ||
          name == "filelist.txt" || name == "datainfo.txt") {
        error = "bad bundle name: " + name;
        return false;
      }
      std::vector<std::pair<std::string, Bytes>> entries;
      std::set<std::string> entryNames;
      // Takes one file into the current bundle and gives it a row in the bundle table. It works on
      // entries and entryNames of this round of the loop, and on keys and table, which last for
      // the whole run.
      auto add = [&](const std::string& assetPath, const fs::path& src) -> bool {
        if (!engine::IsSafeRelativeName(assetPath)) {
          error = "bad asset path: " + assetPath;
          return false;
        }
        if (!keys.insert(assetPath).second || !entryNames.insert(assetPath).second) {
          error = "asset packed twice: " + assetPath;
          return false;
        }
        Bytes bytes;
        if (!ReadBytes(src, bytes, error)) return false;
        entries.emplace_back(assetPath, std::move(bytes));
        table["listBundleTable"].push_back({{"id", assetPath}, {"abn", name}, {"path", assetPath}});
        // An image's slicing file travels with it (not a table key of its own).
        fs::path sheet = src.string() + ".sprites";
        std::error_code ec;
        if (fs::is_regular_file(sheet, ec)) {
          Bytes s;
          if (!ReadBytes(sheet, s, error)) return false;
          entries.emplace_back(assetPath + ".sprites", std::move(s));
        }
        return true;
      };
      if (b.contains("assets")) {
        for (const auto& a : b["assets"]) {
          std::string assetPath;
          if (!assetPathOf(a, assetPath)) return false;
          if (!add(assetPath, source(a.at("source")))) return false;
        }
      }
      if (b.contains("folders")) {
        for (const auto& f : b["folders"]) {
          const fs::path dir = source(f.at("source"));
          const std::string suffix = f.value("suffix", std::string());
          const std::string prefix = f.value("assetPrefix", std::string());
          std::error_code ec;
          if (!fs::is_directory(dir, ec)) {
            error = "not a folder: " + dir.string();
            return false;
          }
          std::vector<fs::path> files;
          for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
               it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            const std::string file = it->path().string();
            // The size is compared first because compare would throw when its start position lies
            // before the string. An empty suffix lets any regular file in.
            if (!suffix.empty() && (file.size() < suffix.size() || file.compare(file.size() - suffix.size(),
                                                                                 suffix.size(), suffix) != 0))
              continue;
            files.push_back(it->path());
          }
          // A folder walk has no promised order. Sorting fixes the order of the entries, and with
          // it the bytes and the digest of the bundle.
          std::sort(files.begin(), files.end());
          for (const auto& file : files) {
            // The prefix is joined as plain text and must bring its own slash: with
            // "Assets/Res/ui/" the file icons/a.png below dir becomes "Assets/Res/ui/icons/a.png".
            if (!add(prefix + file.lexically_relative(dir).generic_string(), file)) return false;
          }
        }
      }
      json deps = json::array();
      if (b.contains("dependencies")) {
        for (const auto& d : b["dependencies"]) {
          const std::string dep = d.get<std::string>();
          // A bundle may depend only on names in this packing list, and not on itself.
          if (!bundleNames.count(dep) || dep == name) {
            error = "bundle " + name + " depends on an unknown bundle: " + dep;
            return false;
          }
          deps.push_back(dep);
        }
      }
      manifest["bundles"].push_back({{"name", name}, {"dependencies", deps}});
      if (!WriteZip(bundleDir / name, entries, error)) return false;
      written.push_back(name);
    }

    const std::string manifestText = manifest.dump(1);
    if (!WriteZip(bundleDir / "AssetBundles", {{"AssetBundleManifest.manifest", TextBytes(manifestText)}}, error))
      return false;
    written.push_back("AssetBundles");
    if (!WriteZip(bundleDir / "bundletable", {{"BundleTable.asset", TextBytes(table.dump(1))}}, error)) return false;
    written.push_back("bundletable");

    // The lines of filelist.txt thus follow the names and not the order of the packing list.
    std::sort(written.begin(), written.end());
    std::string filelist;
    for (const auto& n : written) {
      Bytes bytes;
      // Reading the archive back from disk makes the digest and the size describe the very file
      // that was written.
      if (!ReadBytes(bundleDir / n, bytes, error)) return false;
      const auto digest = ZVK::Crypto::Md5Hex(bytes);
      if (!digest) {
        error = "cannot digest " + n;
        return false;
      }
      filelist += n + "," + *digest + "," + std::to_string(bytes.size()) + "\n";
    }
    if (!WriteFileAtomic(bundleDir / "filelist.txt", TextBytes(filelist), error)) return false;
    // "time": the packing time, so every new pack is newer than the copies made of older ones.
    std::int64_t stamp = 1;
    if (list.contains("stamp") && list["stamp"].is_number_integer()) stamp = list["stamp"].get<std::int64_t>();
    if (list.contains("stamp") && list["stamp"] == "time")
      stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A stamp in the options beats the one in the list, and a negative one means none was given.
    // With 5 in the list, an option of 9 gives 9 and -1 gives 5; with neither, the stamp stays 1.
    if (o.stamp >= 0) stamp = o.stamp;
    if (!WriteFileAtomic(bundleDir / "datainfo.txt", TextBytes(std::to_string(stamp)), error)) return false;

    // These files are copied as they are, outside the bundles and without a row in the bundle
    // table. The step is skipped when no output folder is set.
    if (list.contains("resources") && !o.resourcesOut.empty()) {
      for (const auto& r : list["resources"]) {
        std::string rel;
        if (r.contains("id")) {
          auto it = rows.find(r["id"].get<int>());
          if (it == rows.end()) {
            error = "resource id " + std::to_string(r["id"].get<int>()) + " has no row in the assets table";
            return false;
          }
          // ResourcesPath leaves the suffix out, so it is added back for the file on disk, except
          // for a row without a name.
          rel = it->second.ResourcesPath() + (it->second.name.empty() ? "" : it->second.suffix);
        } else {
          rel = r.at("resourcesPath").get<std::string>() + r.value("suffix", std::string());
        }
        // rel is joined to resourcesOut, and joining an absolute path would drop the folder on the
        // left, so the name is checked before anything is read or written.
        if (!engine::IsSafeRelativeName(rel)) {
          error = "bad resources path: " + rel;
          return false;
        }
        Bytes bytes;
        if (!ReadBytes(source(r.at("source")), bytes, error)) return false;
        if (!WriteFileAtomic(o.resourcesOut / rel, bytes, error)) return false;
      }
    }
  } catch (const json::exception& e) {
    // A missing field in at() or a value of the wrong type in get() throws, from the lambdas too.
    // Here it becomes an ordinary error text, which spares the code above a type check per field.
    error = std::string("packing list: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace bundlepack
