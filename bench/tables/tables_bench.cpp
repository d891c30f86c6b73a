// Loading a table of 20 mixed columns, at 25,000 and 200,000 rows, (parse, then decode every
// row into its record) beside simdjson on the same rows written as JSON:
// parsing alone, and parsing and building the same records into the same
// dictionary (like with like). The limit is a memcpy of the table file's
// bytes in the same run. Goals: the load on one thread at least 10x faster
// than simdjson building the same records (simdjson ÷ ours ≥ 10; simdjson
// runs on one thread, so the load's one-thread row is the like of it; the
// load on all threads is shown beside it), and our parse (every row's values
// read where they stand, nothing built) within 3x of the memcpy. Beside
// them, to show where the time goes: the rows found without their values,
// and the records built from values already decoded (what both loads pay for
// the records themselves). Times are wall clock where helper threads take
// part. The run ends with simdjson building the same records over the table
// load, per size.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <cstring>
#include <memory>
#include <optional>
#include <cstdint>
#include <new>
#include <random>
#include <span>
#include <string_view>
#include <type_traits>
#include <string>
#include <vector>

#include "tables/reader/CSVHelper.h"
#include "tables/CSVManager.h"
#include "tables/reader/CSVTable.h"
#include "framework/utils/RecordMemory.h"
#include "tables/reader/RowReader.h"
#include "tables/reader/RowChunks.h"
#include "bench_tables/CSVBench_rows.h"
#include "engine/device/Log.h"
#include "tools/tablec/TableWriter.h"

namespace {


struct Row {
  int id, level, cost, time, count, flag, kind, unlock;
  std::string name, des, path, icon, reward;
  float weight, scale, speed, chance;
  std::vector<int> tags, items, q;
};

std::vector<Row> MakeRows(int count) {
  std::mt19937 rng(12345);
  const char* hanzi[] = {"松", "果", "镇", "木", "材", "石", "块", "小", "麦", "玉", "米", "面", "包", "仓", "库", "船"};
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int lo, int hi) {
    std::string s;
    for (int i = pick(lo, hi); i > 0; --i) s += hanzi[pick(0, 15)];
    return s;
  };
  auto list = [&](int maxLen, int hi) {
    std::vector<int> v(pick(0, maxLen));
    for (int& x : v) x = pick(0, hi);
    return v;
  };
  std::vector<Row> rows(count);
  for (int i = 0; i < count; ++i) {
    Row& r = rows[i];
    r.id = 100000 + i;
    r.level = pick(1, 30) * 10;
    r.cost = pick(0, 100000);
    r.time = pick(0, 86400);
    r.count = pick(0, 50);
    r.flag = pick(0, 1);
    r.kind = pick(1, 40);
    r.unlock = pick(1, 30);
    r.name = text(2, 5);
    r.des = text(6, 16);
    r.path = "UI/Texture/Icon/" + std::to_string(r.id);
    r.icon = "icon_" + std::to_string(pick(0, 999));
    r.reward = "103_" + std::to_string(pick(1, 20)) + "~102_" + std::to_string(pick(1, 40));
    r.weight = static_cast<float>(pick(0, 1000)) / 8.0f;
    r.scale = static_cast<float>(pick(50, 150)) / 100.0f;
    r.speed = static_cast<float>(pick(10, 40)) / 10.0f;
    r.chance = static_cast<float>(pick(0, 100)) / 100.0f;
    r.tags = list(4, 40);
    r.items = list(5, 9999);
    r.q = list(5, 20);
  }
  return rows;
}

std::vector<std::uint8_t> TableBytesOf(const std::vector<Row>& rows) {
  TableWriter w;
  const TableBaseType types[20] = {
      TableBaseType::INT,    TableBaseType::INT,    TableBaseType::STRING, TableBaseType::STRING, TableBaseType::INT,
      TableBaseType::INT,    TableBaseType::FLOAT,  TableBaseType::FLOAT,  TableBaseType::FLOAT,  TableBaseType::INT,
      TableBaseType::INT,    TableBaseType::STRING, TableBaseType::STRING, TableBaseType::STRING, TableBaseType::FLOAT,
      TableBaseType::INT,    TableBaseType::INT,    TableBaseType::INT,    TableBaseType::INT,    TableBaseType::INT};
  for (int c = 0; c < 20; ++c) {
    TableField f;
    f.fieldType = types[c];
    f.isList = c == 9 || c == 15 || c == 16;
    f.define = c == 0 ? TableDefine::Key : TableDefine::Null;
    w.AddField(f);
  }
  RowEncoder e;
  auto ints = [&e](const std::vector<int>& v) {
    e.Count(static_cast<int>(v.size()));
    for (int x : v) e.Int(x);
  };
  for (const Row& r : rows) {
    e.Clear();
    e.Int(r.id), e.Int(r.level), e.String(r.name), e.String(r.des), e.Int(r.cost), e.Int(r.time);
    e.Float(r.weight), e.Float(r.scale), e.Float(r.speed), ints(r.tags), e.Int(r.count), e.String(r.path);
    e.String(r.icon), e.String(r.reward), e.Float(r.chance), ints(r.items), ints(r.q), e.Int(r.flag);
    e.Int(r.kind), e.Int(r.unlock);
    w.AddRow(CSVHelper::GetKey(r.id), e.bytes());
  }
  return w.Finish();
}

std::string JsonOf(const std::vector<Row>& rows) {
  std::string out = "[";
  auto str = [&out](const char* k, const std::string& v) { out += "\"", out += k, out += "\":\"", out += v, out += "\","; };
  auto num = [&out](const char* k, auto v) {
    out += "\"", out += k, out += "\":";
    if constexpr (std::is_same_v<decltype(v), float>) {
      char buf[32];
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
      out.append(buf, end);
    } else {
      out += std::to_string(v);
    }
    out += ",";
  };
  auto arr = [&out](const char* k, const std::vector<int>& v) {
    out += "\"", out += k, out += "\":[";
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : ""), out += std::to_string(v[i]);
    out += "],";
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    out += i ? ",{" : "{";
    num("id", r.id), num("level", r.level), str("name", r.name), str("des", r.des), num("cost", r.cost);
    num("time", r.time), num("weight", r.weight), num("scale", r.scale), num("speed", r.speed), arr("tags", r.tags);
    num("count", r.count), str("path", r.path), str("icon", r.icon), str("reward", r.reward);
    num("chance", r.chance), arr("items", r.items), arr("q", r.q), num("flag", r.flag), num("kind", r.kind);
    num("unlock", r.unlock);
    out.back() = '}';
  }
  out += "]";
  return out;
}

struct Inputs {
  std::vector<std::uint8_t> table;
  simdjson::padded_string json;
  std::vector<Row> rows;  // the values themselves, decoded
};

// The rows of the benchmark's size (its argument), made once per size.
const Inputs& Data(const benchmark::State& state) {
  static std::map<int, std::unique_ptr<Inputs>> made;
  const int count = static_cast<int>(state.range(0));
  auto& in = made[count];
  if (!in) {
    auto rows = MakeRows(count);
    in = std::make_unique<Inputs>();
    in->table = TableBytesOf(rows);
    in->json = simdjson::padded_string(JsonOf(rows));
    in->rows = std::move(rows);
  }
  return *in;
}

bool AllRows(const benchmark::State& state, std::size_t rows) { return rows == static_cast<std::size_t>(state.range(0)); }

// Both sides start from their bytes in memory: the loader hook hands over a
// copy made outside the timed part (as simdjson gets its padded string),
// so reading the file is in neither figure.
void Rates(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(bytes) / 1e6,
                                              benchmark::Counter::kIsRate);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsRate);
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The game's road: the registry takes the bytes from the loader hook, parses
// them, and GetAllDic decodes every row into its record. json_MB/s is the
// size of the same rows as JSON over this time, to set beside simdjson.
void BM_TableLoad(benchmark::State& state) {
  const Inputs& in = Data(state);
  std::optional<TableBytes> next;
  auto loader = CSVHelper::loadBytes.Install([&next](const std::string&) { return std::move(next); });
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    next = in.table;
    state.ResumeTiming();
    auto all = CSVBench_rows::GetAllDic(true);
    rows = all->size();
    benchmark::DoNotOptimize(all);
    state.PauseTiming();
    CSVBench_rows::UnLoad(true);
    all.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.table.size());
  state.counters["json_MB/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(in.json.size()) / 1e6, benchmark::Counter::kIsRate);
}

// The same on one thread (helper threads off).
void BM_TableLoadOneThread(benchmark::State& state) {
  RowChunks::maxThreads = 1;
  BM_TableLoad(state);
  RowChunks::maxThreads = 0;
}

// Parse, then read every value of every row as the load does (tags, numbers,
// text checked and decoded, texts and lists copied into an arena), into one
// record rewritten row after row: the load without new records.
void BM_TableParseIntoOneRecord(benchmark::State& state) {
  const Inputs& in = Data(state);
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = in.table;
    state.ResumeTiming();
    auto table = CSVTable::Parse(std::move(copy), "bench_rows");
    {
      CSVBench_rows scratch;
      RecordArena arena;
      RecordArenaCursor cursor(arena, in.table.size() + 4096);
      rows = 0;
      for (auto& [key, row] : table->GetAllCSVBytesData()) {
        row.BeginLoad();
        scratch.DecodeColumns(row, cursor);
        ++rows;
      }
      benchmark::DoNotOptimize(scratch);
      benchmark::DoNotOptimize(table);
      state.PauseTiming();
    }
    table.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.table.size());
}

// simdjson building its document of the same rows, with its parser (and
// the parser's memory) reused from one iteration to the next.
void BM_SimdjsonParse(benchmark::State& state) {
  const Inputs& in = Data(state);
  simdjson::dom::parser parser;
  std::size_t rows = 0;
  for (auto _ : state) {
    simdjson::dom::element doc = parser.parse(in.json);
    rows = simdjson::dom::array(doc).size();
    benchmark::DoNotOptimize(rows);
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.json.size());
}

// The same with a new parser each time, as a one-time load would have: like
// the table load, it starts from fresh memory.
void BM_SimdjsonParseFreshParser(benchmark::State& state) {
  const Inputs& in = Data(state);
  std::size_t rows = 0;
  for (auto _ : state) {
    auto parser = std::make_unique<simdjson::dom::parser>();
    simdjson::dom::element doc = parser->parse(in.json);
    rows = simdjson::dom::array(doc).size();
    benchmark::DoNotOptimize(rows);
    state.PauseTiming();
    parser.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.json.size());
}

// simdjson parse plus reading every value into the same kind of record.
void BM_SimdjsonParseAndExtract(benchmark::State& state) {
  const Inputs& in = Data(state);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element doc = parser.parse(in.json);
    std::vector<Row> out;
    out.reserve(in.rows.size());
    for (simdjson::dom::object o : simdjson::dom::array(doc)) {
      Row r;
      auto ints = [](simdjson::dom::array a) {
        std::vector<int> v;
        for (auto x : a) v.push_back(static_cast<int>(std::int64_t(x)));
        return v;
      };
      r.id = static_cast<int>(std::int64_t(o["id"]));
      r.level = static_cast<int>(std::int64_t(o["level"]));
      r.name = std::string(std::string_view(o["name"]));
      r.des = std::string(std::string_view(o["des"]));
      r.cost = static_cast<int>(std::int64_t(o["cost"]));
      r.time = static_cast<int>(std::int64_t(o["time"]));
      r.weight = static_cast<float>(double(o["weight"]));
      r.scale = static_cast<float>(double(o["scale"]));
      r.speed = static_cast<float>(double(o["speed"]));
      r.tags = ints(o["tags"]);
      r.count = static_cast<int>(std::int64_t(o["count"]));
      r.path = std::string(std::string_view(o["path"]));
      r.icon = std::string(std::string_view(o["icon"]));
      r.reward = std::string(std::string_view(o["reward"]));
      r.chance = static_cast<float>(double(o["chance"]));
      r.items = ints(o["items"]);
      r.q = ints(o["q"]);
      r.flag = static_cast<int>(std::int64_t(o["flag"]));
      r.kind = static_cast<int>(std::int64_t(o["kind"]));
      r.unlock = static_cast<int>(std::int64_t(o["unlock"]));
      out.push_back(std::move(r));
    }
    benchmark::DoNotOptimize(out);
    state.PauseTiming();
    out.clear();
    out.shrink_to_fit();
    state.ResumeTiming();
  }
  Rates(state, in.json.size());
}

// Records made in one block, their texts and lists in one arena: as the
// load keeps them.
struct BuiltRecords {
  explicit BuiltRecords(std::size_t n)
      : records(static_cast<CSVBench_rows*>(RecordMemory::Allocate(sizeof(CSVBench_rows) * std::max<std::size_t>(n, 1)))),
        count(n) {
    for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(records + i)) CSVBench_rows;
  }
  BuiltRecords(const BuiltRecords&) = delete;
  BuiltRecords& operator=(const BuiltRecords&) = delete;
  ~BuiltRecords() {
    for (std::size_t i = 0; i < count; ++i) records[i].~CSVBench_rows();
    RecordMemory::Free(records, sizeof(CSVBench_rows) * std::max<std::size_t>(count, 1));
  }
  RecordArena arena;
  CSVBench_rows* records;
  std::size_t count;
};

// simdjson parse plus building the game's own records (the generated class,
// in one block of records with their texts and lists in one arena, in the
// same insertion-ordered dictionary of shared records) from every value:
// what the table load produces. The load's texts point into the table's
// bytes, which its records keep; simdjson's texts are copied, because its
// reused parser (its fastest way: a fresh one per load costs more than the
// copies) overwrites them with the next parse.
void BM_SimdjsonBuildSameRecords(benchmark::State& state) {
  const Inputs& in = Data(state);
  simdjson::dom::parser parser;
  using Dic = CSVBench_rows::Dic;
  std::size_t rows = 0;
  for (auto _ : state) {
    simdjson::dom::element doc = parser.parse(in.json);
    simdjson::dom::array all(doc);
    const std::size_t n = all.size();
    std::shared_ptr<BuiltRecords> block = std::make_shared<BuiltRecords>(n);
    RecordArenaCursor arena(block->arena, in.table.size() + 4096);
    auto ints = [&arena](simdjson::dom::array a, RecordList<int>& v) {
      const std::size_t count = a.size();
      if (count == 0) return;
      int* out = arena.Take<int>(count);
      std::size_t k = 0;
      for (auto x : a) out[k++] = static_cast<int>(std::int64_t(x));
      v = RecordList<int>::Borrow(out, count);
    };
    auto text = [&arena](simdjson::dom::element e, RecordText& to) {
      const std::string_view v(e);
      to = arena.Keep(v.data(), v.size());
    };
    auto dic = std::make_shared<Dic>();
    dic->reserve(n);
    std::size_t i = 0;
    for (simdjson::dom::object o : all) {
      CSVBench_rows& r = block->records[i++];
      r.id = static_cast<int>(std::int64_t(o["id"]));
      r.level = static_cast<int>(std::int64_t(o["level"]));
      text(o["name"], r.name);
      text(o["des"], r.des);
      r.cost = static_cast<int>(std::int64_t(o["cost"]));
      r.time = static_cast<int>(std::int64_t(o["time"]));
      r.weight = static_cast<float>(double(o["weight"]));
      r.scale = static_cast<float>(double(o["scale"]));
      r.speed = static_cast<float>(double(o["speed"]));
      ints(o["tags"], r.tags);
      r.count = static_cast<int>(std::int64_t(o["count"]));
      text(o["path"], r.path);
      text(o["icon"], r.icon);
      text(o["reward"], r.reward);
      r.chance = static_cast<float>(double(o["chance"]));
      ints(o["items"], r.items);
      ints(o["q"], r.q);
      r.flag = static_cast<int>(std::int64_t(o["flag"]));
      r.kind = static_cast<int>(std::int64_t(o["kind"]));
      r.unlock = static_cast<int>(std::int64_t(o["unlock"]));
      dic->insert(CSVHelper::GetKey(r.id), std::shared_ptr<const CSVBench_rows>(block, &r));
    }
    rows = dic->size();
    benchmark::DoNotOptimize(dic);
    state.PauseTiming();
    dic.reset();
    block.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.json.size());
}

// Parse, then read every value of every row where it stands: every tag and
// number decoded, every text checked (and repaired into a scratch text when
// it needs it), list counts checked; nothing copied. The goal's row: the
// load's parsing without building anything. Rows are read two at a time,
// side by side, as the load's generated decoders read them.
// The sum of every value and text length keeps the reads from being dropped;
// it and the reader stay in registers, so the row reads are what is timed.
// A text is checked where it stands, as the load checks it; one that needs
// repair is repaired out of line.
[[gnu::noinline]] std::uint64_t RepairedLength(const std::uint8_t* p, std::size_t n, std::string& repaired) {
  DecodeTableTextTo(p, n, repaired);
  return repaired.size();
}
[[gnu::always_inline]] inline std::uint64_t CheckedText(const std::uint8_t* p, std::size_t n, std::size_t readable,
                                                        std::string& repaired) {
  if (IsPlainTableText(p, n, readable)) [[likely]]
    return n;
  return RepairedLength(p, n, repaired);
}

struct ParseSink {
  std::string repaired;
};

std::uint64_t ParseRowInPlace(CSVBytesData& row, ParseSink& k) {
  TableRowReader in(row);
  std::uint64_t sum = 0;
  const auto num = [&in, &sum]() __attribute__((always_inline)) { sum += static_cast<std::uint32_t>(in.Int()); };
  const auto real = [&in, &sum]() __attribute__((always_inline)) {
    const float f = in.Float();
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    sum += bits;
  };
  const auto ints = [&in, &sum]() __attribute__((always_inline)) {
    in.Ints(
        in.Count(1), [&sum](int, int value, int)
                         __attribute__((always_inline)) { sum += static_cast<std::uint32_t>(value); });
  };
  const auto text = [&in, &sum, &k]() __attribute__((always_inline)) {
    const std::string_view raw = in.Bytes();
    const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data());
    sum += CheckedText(p, raw.size(), in.Readable(p), k.repaired);
  };
  num(), num(), text(), text(), num(), num(), real(), real(), real();
  ints(), num(), text(), text(), text(), real(), ints(), ints(), num();
  num(), num();
  return sum;
}

// Two rows side by side, as the load reads them: each value of the one
// row, then the same value of the other, so that the wait on each value's
// length in the one overlaps the other's.
std::uint64_t ParseRowPairInPlace(CSVBytesData& rowA, CSVBytesData& rowB, ParseSink& k) {
  TableRowReader a(rowA), b(rowB);
  std::uint64_t sum = 0;
  const auto num = [&sum](TableRowReader& in) __attribute__((always_inline)) {
    sum += static_cast<std::uint32_t>(in.Int());
  };
  const auto real = [&sum](TableRowReader& in) __attribute__((always_inline)) {
    const float f = in.Float();
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    sum += bits;
  };
  const auto ints = [&sum](TableRowReader& in) __attribute__((always_inline)) {
    in.Ints(
        in.Count(1), [&sum](int, int value, int)
                         __attribute__((always_inline)) { sum += static_cast<std::uint32_t>(value); });
  };
  const auto text = [&sum, &k](TableRowReader& in) __attribute__((always_inline)) {
    const std::string_view raw = in.Bytes();
    const auto* p = reinterpret_cast<const std::uint8_t*>(raw.data());
    sum += CheckedText(p, raw.size(), in.Readable(p), k.repaired);
  };
  const auto both = [&a, &b](auto read) __attribute__((always_inline)) { read(a), read(b); };
  both(num), both(num), both(text), both(text), both(num), both(num), both(real), both(real), both(real);
  both(ints), both(num), both(text), both(text), both(text), both(real), both(ints), both(ints), both(num);
  both(num), both(num);
  return sum;
}

void BM_TableParse(benchmark::State& state) {
  const Inputs& in = Data(state);
  ParseSink sink;
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = in.table;
    state.ResumeTiming();
    auto table = CSVTable::Parse(std::move(copy), "bench_rows");
    rows = 0;
    std::uint64_t sum = 0;
    auto& all = table->GetAllCSVBytesData();
    auto row = all.begin();
    for (; all.end() - row >= 2; row += 2) {
      row[0].second.BeginLoad(), row[1].second.BeginLoad();
      try {
        sum += ParseRowPairInPlace(row[0].second, row[1].second, sink);
      } catch (const std::exception&) {
        // Read alone, as the load does, so each row fails or reads by itself.
        for (int i = 0; i < 2; ++i) {
          try {
            row[i].second.BeginLoad();
            sum += ParseRowInPlace(row[i].second, sink);
          } catch (const std::exception&) {}
        }
      }
      rows += 2;
    }
    for (; row != all.end(); ++row, ++rows) {
      row->second.BeginLoad();
      sum += ParseRowInPlace(row->second, sink);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(table);
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.table.size());
}

// The first half of the parse alone: rows found and indexed by key, their
// values not read.
void BM_TableParseRowsOnly(benchmark::State& state) {
  const Inputs& in = Data(state);
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = in.table;
    state.ResumeTiming();
    auto table = CSVTable::Parse(std::move(copy), "bench_rows");
    rows = table->GetAllCSVBytesData().size();
    benchmark::DoNotOptimize(table);
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.table.size());
}

// The floor under both loads: the same records (one block, the same
// dictionary of shared records) built from values already decoded, so only
// the records' own memory and copies are timed. Both the table load and
// simdjson building the same records pay this.
void BM_RecordsFromDecodedValues(benchmark::State& state) {
  const Inputs& in = Data(state);
  using Dic = CSVBench_rows::Dic;
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::size_t n = in.rows.size();
    auto block = std::make_shared<BuiltRecords>(n);
    RecordArenaCursor arena(block->arena, in.table.size() + 4096);
    auto ints = [&arena](const std::vector<int>& v) { return arena.Keep(std::span<const int>(v)); };
    auto text = [&arena](const std::string& v) { return arena.Keep(v.data(), v.size()); };
    auto dic = std::make_shared<Dic>();
    dic->reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Row& v = in.rows[i];
      CSVBench_rows& r = block->records[i];
      r.id = v.id, r.level = v.level, r.name = text(v.name), r.des = text(v.des);
      r.cost = v.cost, r.time = v.time, r.weight = v.weight, r.scale = v.scale, r.speed = v.speed;
      r.tags = ints(v.tags), r.count = v.count, r.path = text(v.path), r.icon = text(v.icon);
      r.reward = text(v.reward), r.chance = v.chance, r.items = ints(v.items), r.q = ints(v.q);
      r.flag = v.flag, r.kind = v.kind, r.unlock = v.unlock;
      dic->insert(CSVHelper::GetKey(r.id), std::shared_ptr<const CSVBench_rows>(block, &r));
    }
    rows = dic->size();
    benchmark::DoNotOptimize(dic);
    state.PauseTiming();
    dic.reset();
    block.reset();
    state.ResumeTiming();
  }
  if (!AllRows(state, rows)) state.SkipWithError("rows missing");
  Rates(state, in.table.size());
}

// The limit: the table file's bytes copied once.
void BM_MemcpyTableBytes(benchmark::State& state) {
  const Inputs& in = Data(state);
  std::vector<std::uint8_t> to(in.table.size());
  for (auto _ : state) {
    std::memcpy(to.data(), in.table.data(), in.table.size());
    benchmark::ClobberMemory();
  }
  Rates(state, in.table.size());
}

}  // namespace

BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_TableLoadOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_TableParse)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_TableParseIntoOneRecord)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_TableParseRowsOnly)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_SimdjsonParseFreshParser)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_SimdjsonParseAndExtract)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_SimdjsonBuildSameRecords)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_RecordsFromDecodedValues)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);
BENCHMARK(BM_MemcpyTableBytes)->Unit(benchmark::kMillisecond)->ArgName("rows")->Arg(25000)->Arg(200000);

namespace {
// Keeps each row's time for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        seconds[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* rows : {"25000", "200000"}) {
    const std::string suffix = std::string("/rows:") + rows;
    auto load = reporter.seconds.find("BM_TableLoad" + suffix);
    auto one = reporter.seconds.find("BM_TableLoadOneThread" + suffix);
    auto simd = reporter.seconds.find("BM_SimdjsonBuildSameRecords" + suffix);
    if (simd == reporter.seconds.end()) continue;
    if (load != reporter.seconds.end() && load->second > 0)
      std::printf("%s rows: simdjson building the same records / the table load: %.2fx\n", rows, simd->second / load->second);
    if (one != reporter.seconds.end() && one->second > 0)
      std::printf("%s rows: simdjson building the same records / the load on one thread (the goal's): %.2fx\n", rows,
                  simd->second / one->second);
  }
  benchmark::Shutdown();
  return 0;
}
