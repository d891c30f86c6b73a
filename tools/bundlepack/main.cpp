// bundlepack --list list.json --source-root dir --assets-table assets.tsv --out packaged
//            [--resources-out dir] [--var NAME=value]... [--stamp n]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/bundlepack/BundlePacker.h"

int main(int argc, char** argv) {
  bundlepack::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bundlepack: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--list") o.packingList = next();
    else if (a == "--source-root") o.sourceRoot = next();
    else if (a == "--assets-table") o.assetsTable = next();
    else if (a == "--out") o.outDir = next();
    else if (a == "--resources-out") o.resourcesOut = next();
    else if (a == "--stamp") {
      const std::string v = next();
      char* end = nullptr;
      o.stamp = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end) {
        std::fprintf(stderr, "bundlepack: --stamp wants a whole number\n");
        return 2;
      }
    }
    else if (a == "--var") {
      std::string kv = next();
      auto eq = kv.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "bundlepack: --var needs NAME=value\n");
        return 2;
      }
      o.vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    } else {
      std::fprintf(stderr, "bundlepack: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (o.packingList.empty() || o.outDir.empty()) {
    std::fprintf(stderr, "usage: bundlepack --list list.json --out folder [--source-root dir] "
                         "[--assets-table assets.tsv] [--resources-out dir] [--var NAME=value] [--stamp n]\n");
    return 2;
  }
  std::string error;
  if (!bundlepack::Pack(o, error)) {
    std::fprintf(stderr, "bundlepack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
