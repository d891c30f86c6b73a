#!/usr/bin/env python3
"""Generates the table record classes from the table schema.

    gen_tables.py --schema schema.txt --out <dir> [--include-prefix tables] [--records-only]
    gen_tables.py --schema schema.txt --list [--records-only]

For every table <name> it writes CSV<Name>.h and CSV<Name>.cpp; unless
--records-only also TableName.h, TableSchema.h/.cpp (the schema as data, for
the table compiler and the fuzz target) and AllTables.h. --list prints the
file names it would write, one per line (the build uses it to know its
outputs). Files whose content has not changed are left untouched so that a
schema edit rebuilds only what it touches.
"""

import argparse
import os
import re
import sys

TYPES = {
    "i": ("int", "Int", "int"),
    "s": ("RecordText", "String", "string"),
    "f": ("float", "Float", "float"),
    "[i]": ("RecordList<int>", "IntList", "int"),
    "[s]": ("RecordList<RecordText>", "StringList", "string"),
    "[f]": ("RecordList<float>", "FloatList", "float"),
}

# The row reader's read of each list type, into the read's arena.
LIST_READ = {"[i]": "IntList", "[s]": "TextList", "[f]": "FloatList"}

CPP_RESERVED = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template
this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t
while xor xor_eq NULL major minor unix linux errno assert
""".split())

# Members every record class already has.
CLASS_RESERVED = {"Instance", "Get", "GetAll", "GetAllDic", "Load", "UnLoad", "UnLoadData", "Name", "tableName",
                  "csvTable", "bytesData", "DecodeColumns", "DecodeColumnPair", "GetCSVData", "LoadCSVTable", "Dic"}

IDENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class SchemaError(Exception):
    pass


def class_name(table):
    return "CSV" + table[0].upper() + table[1:]


def parse_schema(path):
    tables = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            if " | " not in line:
                raise SchemaError("%s: expected '<table> key=... | columns'" % where)
            head, body = line.split(" | ", 1)
            head = head.split()
            if len(head) != 2 or not head[1].startswith("key="):
                raise SchemaError("%s: expected '<table> key=<col>[,<col>]'" % where)
            name = head[0]
            if not IDENT.match(name):
                raise SchemaError("%s: table name %r is not an identifier" % (where, name))
            if name in seen:
                raise SchemaError("%s: table %s listed twice" % (where, name))
            seen.add(name)
            keys = head[1][4:].split(",")
            columns = []
            members = set()
            for item in body.split():
                if ":" not in item:
                    raise SchemaError("%s: column %r has no type" % (where, item))
                col, typ = item.split(":", 1)
                member = col
                if "=" in typ:
                    typ, member = typ.split("=", 1)
                if typ not in TYPES:
                    raise SchemaError("%s: column %s has unknown type %r" % (where, col, typ))
                if not IDENT.match(member):
                    raise SchemaError("%s: column %r needs an identifier member name (=<member>)" % (where, col))
                if member in CPP_RESERVED or member in CLASS_RESERVED:
                    raise SchemaError("%s: column %s: member name %s is reserved" % (where, col, member))
                if member in members or any(c["name"] == col for c in columns):
                    raise SchemaError("%s: column %s listed twice" % (where, col))
                members.add(member)
                columns.append({"name": col, "member": member, "type": typ})
            if not 1 <= len(keys) <= 4:
                raise SchemaError("%s: a key has one to four columns" % where)
            key_index = []
            for k in keys:
                idx = [i for i, c in enumerate(columns) if c["name"] == k]
                if not idx:
                    raise SchemaError("%s: key column %s is not a column" % (where, k))
                if columns[idx[0]]["type"] != "i":
                    raise SchemaError("%s: key column %s is not an int" % (where, k))
                key_index.append(idx[0])
            tables.append({"name": name, "cls": class_name(name), "columns": columns, "keys": key_index})
    if not tables:
        raise SchemaError("%s: no tables" % path)
    return tables


def c_literal(text):
    if all(32 <= ord(c) < 127 and c not in '"\\' for c in text):
        return '"' + text + '"'
    parts = []
    for ch in text:
        if 32 <= ord(ch) < 127 and ch not in '"\\':
            parts.append(ch)
        else:
            parts.append("".join("\\x%02x" % b for b in ch.encode("utf-8")) + '""')
    s = "".join(parts)
    if s.endswith('""'):
        s = s[:-2]
    return '"' + s + '"'


BANNER = "// Generated from tables/schema.txt by tables/gen_tables.py; do not edit.\n"


def record_header(t):
    cols = t["columns"]
    key_cols = [cols[i] for i in t["keys"]]
    lines = [BANNER, "#pragma once\n", "#include <memory>\n#include <string>\n\n",
             '#include "tables/CSVRecord.h"\n', '#include "framework/utils/RecordValues.h"\n\n']
    lines.append("// Columns of %s, numbered in file order.\n" % t["name"])
    lines.append("enum class ECSV%s : int {\n" % t["cls"][3:])
    for i, c in enumerate(cols):
        lines.append("  %s = %d,\n" % (c["member"], i))
    lines.append("};\n\n")
    lines.append("class %s final : public CSVRecord<%s> {\n public:\n" % (t["cls"], t["cls"]))
    lines.append("  static inline const std::string tableName{%s};\n" % c_literal(t["name"]))
    lines.append("  static constexpr int kColumnCount = %d;\n\n" % len(cols))
    params = ", ".join("int %s" % c["member"] for c in key_cols)
    args = ", ".join(c["member"] for c in key_cols)
    lines.append("  // Null when the table has no row for the key (or the row does not decode).\n")
    lines.append("  static std::shared_ptr<const %s> Get%s(%s) {\n" % (t["cls"], t["cls"][3:], params))
    lines.append("    return Instance().Get(CSVHelper::GetKey(%s), true);\n  }\n\n" % args)
    # Texts and lists (pointer-aligned) before the numbers, so that no member
    # is padded: a big table holds hundreds of thousands of records.
    for c in sorted(cols, key=lambda c: c["type"] in ("i", "f")):
        ctype = TYPES[c["type"]][0]
        init = " = 0" if c["type"] == "i" else (" = 0.0f" if c["type"] == "f" else "")
        note = "  // column \"%s\"" % c["name"] if c["member"] != c["name"] else ""
        lines.append("  %s %s%s;%s\n" % (ctype, c["member"], init, note))
    lines.append("\n  // Reads every column in file order from the row's cursor; texts and\n")
    lines.append("  // lists go to the arena, which must outlive the record.\n")
    lines.append("  void DecodeColumns(CSVBytesData& r, RecordArenaCursor& arena);\n")
    lines.append("  // The same for two rows at once, each column of the one beside the same\n")
    lines.append("  // column of the other (each value's place waits on the one before it, so\n")
    lines.append("  // two rows' waits overlap). A throw says one of them does not read: the\n")
    lines.append("  // caller then reads each alone.\n")
    lines.append("  static void DecodeColumnPair(%s& a, CSVBytesData& ra, %s& b, CSVBytesData& rb, RecordArenaCursor& arena);\n"
                 % (t["cls"], t["cls"]))
    lines.append("};\n")
    return "".join(lines)


def column_read(typ):
    """The row reader call that reads a column of this type."""
    if typ == "i":
        return "Int()"
    if typ == "s":
        return "Text(arena)"
    if typ == "f":
        return "Float()"
    return "%s(arena)" % LIST_READ[typ]


def record_source(t, prefix):
    lines = [BANNER, '#include "%s/%s.h"\n\n' % (prefix, t["cls"]) if prefix else '#include "%s.h"\n\n' % t["cls"]]
    lines.append('#include "tables/reader/RowReader.h"\n\n')
    lines.append("void %s::DecodeColumns(CSVBytesData& r, RecordArenaCursor& arena) {\n" % t["cls"])
    lines.append("  TableRowReader in(r);\n")
    for c in t["columns"]:
        lines.append("  %s = in.%s;\n" % (c["member"], column_read(c["type"])))
    lines.append("}\n\n")
    lines.append("void %s::DecodeColumnPair(%s& a, CSVBytesData& ra, %s& b, CSVBytesData& rb, RecordArenaCursor& arena) {\n"
                 % (t["cls"], t["cls"], t["cls"]))
    lines.append("  TableRowReader x(ra), y(rb);\n")
    for c in t["columns"]:
        m, read = c["member"], column_read(c["type"])
        lines.append("  a.%s = x.%s;\n  b.%s = y.%s;\n" % (m, read, m, read))
    lines.append("}\n")
    return "".join(lines)


def table_name_header(tables):
    lines = [BANNER, "#pragma once\n", "#include <array>\n#include <string_view>\n\n",
             "// The name of every configuration table: registry key and file name.\n",
             "struct TableName {\n"]
    for t in tables:
        lines.append("  static constexpr std::string_view %s = %s;\n" % (t["name"], c_literal(t["name"])))
    lines.append("\n  static constexpr std::array<std::string_view, %d> All = {\n" % len(tables))
    for t in tables:
        lines.append("      %s,\n" % t["name"])
    lines.append("  };\n};\n")
    return "".join(lines)


def schema_header():
    return BANNER + """#pragma once
// The table schema as data: what the table compiler checks sources against
// and what tools use to decode rows without knowing the record class.
#include <array>
#include <span>
#include <string_view>

class CSVBytesData;

enum class ColumnType { Int, String, Float, IntList, StringList, FloatList };

struct ColumnSchema {
  std::string_view name;    // as in the table sources and files
  std::string_view member;  // the record class member
  ColumnType type;
};

struct TableSchema {
  std::string_view name;
  std::string_view className;
  std::span<const ColumnSchema> columns;
  int keyCount;                  // 1 to 4
  std::array<int, 4> keyColumns;  // column indexes, first = low bits
  // Decodes the row with the record class; false when it does not decode.
  bool (*decodes)(CSVBytesData& row);
  // The record class's UnLoad.
  void (*unload)(bool isRemove);
};

std::span<const TableSchema> AllTableSchemas();
const TableSchema* FindTableSchema(std::string_view name);
"""


def schema_source(tables, prefix):
    inc = (prefix + "/") if prefix else ""
    lines = [BANNER, '#include "%sTableSchema.h"\n\n' % inc, '#include "%sAllTables.h"\n\n' % inc,
             "namespace {\n\n"]
    for t in tables:
        lines.append("constexpr ColumnSchema k%sColumns[] = {\n" % t["cls"])
        for c in t["columns"]:
            lines.append("    {%s, %s, ColumnType::%s},\n" % (c_literal(c["name"]), c_literal(c["member"]),
                                                           TYPES[c["type"]][1]))
        lines.append("};\n\n")
    lines.append("template <class T>\nbool Decodes(CSVBytesData& row) {\n  return T::GetCSVData(row) != nullptr;\n}\n\n")
    lines.append("template <class T>\nvoid Unload(bool isRemove) {\n  T::UnLoad(isRemove);\n}\n\n")
    lines.append("const TableSchema kTables[] = {\n")
    for t in tables:
        keys = list(t["keys"]) + [-1] * (4 - len(t["keys"]))
        lines.append("    {%s, %s, k%sColumns, %d, {%s}, &Decodes<%s>, &Unload<%s>},\n" % (
            c_literal(t["name"]), c_literal(t["cls"]), t["cls"], len(t["keys"]), ", ".join(map(str, keys)),
            t["cls"], t["cls"]))
    lines.append("};\n\n}  // namespace\n\n")
    lines.append("std::span<const TableSchema> AllTableSchemas() { return kTables; }\n\n")
    lines.append("const TableSchema* FindTableSchema(std::string_view name) {\n")
    lines.append("  for (const TableSchema& t : kTables) {\n    if (t.name == name) return &t;\n  }\n")
    lines.append("  return nullptr;\n}\n")
    return "".join(lines)


def all_header(tables, prefix):
    inc = (prefix + "/") if prefix else ""
    lines = [BANNER, "#pragma once\n// Every table record class.\n"]
    for t in tables:
        lines.append('#include "%s%s.h"\n' % (inc, t["cls"]))
    return "".join(lines)


def outputs(tables, records_only):
    files = []
    for t in tables:
        files += [t["cls"] + ".h", t["cls"] + ".cpp"]
    if not records_only:
        files += ["TableName.h", "TableSchema.h", "TableSchema.cpp", "AllTables.h"]
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--schema", required=True)
    ap.add_argument("--out")
    ap.add_argument("--include-prefix", default="tables")
    ap.add_argument("--records-only", action="store_true")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    try:
        tables = parse_schema(args.schema)
    except (SchemaError, OSError) as e:
        print("gen_tables: %s" % e, file=sys.stderr)
        return 1
    if args.list:
        for name in outputs(tables, args.records_only):
            print(name)
        return 0
    if not args.out:
        print("gen_tables: --out is required", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    prefix = args.include_prefix
    for t in tables:
        write_if_changed(os.path.join(args.out, t["cls"] + ".h"), record_header(t))
        write_if_changed(os.path.join(args.out, t["cls"] + ".cpp"), record_source(t, prefix))
    if not args.records_only:
        write_if_changed(os.path.join(args.out, "TableName.h"), table_name_header(tables))
        write_if_changed(os.path.join(args.out, "TableSchema.h"), schema_header())
        write_if_changed(os.path.join(args.out, "TableSchema.cpp"), schema_source(tables, prefix))
        write_if_changed(os.path.join(args.out, "AllTables.h"), all_header(tables, prefix))
    # The build's timestamp of this run; the files above keep theirs when unchanged.
    with open(os.path.join(args.out, "gen.stamp"), "w", encoding="utf-8") as f:
        f.write("%d tables\n" % len(tables))
    return 0


if __name__ == "__main__":
    sys.exit(main())
