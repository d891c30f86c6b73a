#pragma once
// Download at login (request and reply) and upload after a change (save, no
// reply) of the six kinds of saved data. Tables keep their wire order; a key
// repeated inside one body is kept as it came (consumers apply last-wins).
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/protocol/ProtoCodeDef.h"
#include "net/protocol/Proto.h"

// The game's own rows of saved data.
using IntIntTable = std::vector<std::pair<int32_t, int32_t>>;
using StrStrTable = std::vector<std::pair<std::string, std::string>>;
using IntStrTable = std::vector<std::pair<int32_t, std::string>>;
// The same rows as the records hold them (texts in the record's memory when
// decoded); they turn into the game's rows with net::PlainRows.
using StrTextTable = std::vector<std::pair<RecordText, RecordText>>;
using IntTextTable = std::vector<std::pair<int32_t, RecordText>>;

namespace net {

template <class Derived, uint16_t Id>
struct EmptyRequest : Proto<Derived, Id, kClientType> {
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S&, IO&) {}
  bool operator==(const EmptyRequest&) const = default;
};

template <class Derived, uint16_t Id>
struct MapRequest : Proto<Derived, Id, kClientType> {
  int32_t map_id = 0;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.map_id);
  }
  bool operator==(const MapRequest&) const = default;
};

// int32 count, then the entries.
template <class Derived, uint16_t Id, int32_t Type, class Table>
struct TableBody : Proto<Derived, Id, Type> {
  int32_t lenArray = 0;
  Table tempBaseData;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io.CountedList(s.lenArray, s.tempBaseData);
  }
  bool operator==(const TableBody&) const = default;
};

// int32 map id, int32 count, then the entries.
template <class Derived, uint16_t Id, int32_t Type>
struct SceneBody : Proto<Derived, Id, Type> {
  int32_t map_id = 0;
  int32_t lenArray = 0;
  IntTextTable tempBaseData;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.map_id);
    io.CountedList(s.lenArray, s.tempBaseData);
  }
  bool operator==(const SceneBody&) const = default;
};

}  // namespace net

#define NET_RECORD_EQ(T) \
  bool operator==(const T&) const = default;

struct MsgBaseDataReq : net::EmptyRequest<MsgBaseDataReq, ProtoCodeDef::MsgBaseDataReq> {
  NET_RECORD_EQ(MsgBaseDataReq)
};
struct MsgDetailDataReq : net::EmptyRequest<MsgDetailDataReq, ProtoCodeDef::MsgDetailDataReq> {
  NET_RECORD_EQ(MsgDetailDataReq)
};
struct MsgItemDataReq : net::EmptyRequest<MsgItemDataReq, ProtoCodeDef::MsgItemDataReq> {
  NET_RECORD_EQ(MsgItemDataReq)
};
struct MsgTaskDataReq : net::EmptyRequest<MsgTaskDataReq, ProtoCodeDef::MsgTaskDataReq> {
  NET_RECORD_EQ(MsgTaskDataReq)
};
struct MsgSceneDataReq : net::MapRequest<MsgSceneDataReq, ProtoCodeDef::MsgSceneDataReq> {
  NET_RECORD_EQ(MsgSceneDataReq)
};
struct MsgDeleteDataReq : net::MapRequest<MsgDeleteDataReq, ProtoCodeDef::MsgDeleteDataReq> {
  NET_RECORD_EQ(MsgDeleteDataReq)
};

struct MsgBaseDataRsp : net::TableBody<MsgBaseDataRsp, ProtoCodeDef::MsgBaseDataRsp, net::kServerType, IntIntTable> {
  NET_RECORD_EQ(MsgBaseDataRsp)
};
struct MsgDetailDataRsp
    : net::TableBody<MsgDetailDataRsp, ProtoCodeDef::MsgDetailDataRsp, net::kServerType, StrTextTable> {
  NET_RECORD_EQ(MsgDetailDataRsp)
};
struct MsgItemDataRsp : net::TableBody<MsgItemDataRsp, ProtoCodeDef::MsgItemDataRsp, net::kServerType, IntTextTable> {
  NET_RECORD_EQ(MsgItemDataRsp)
};
struct MsgTaskDataRsp : net::TableBody<MsgTaskDataRsp, ProtoCodeDef::MsgTaskDataRsp, net::kServerType, IntTextTable> {
  NET_RECORD_EQ(MsgTaskDataRsp)
};
struct MsgSceneDataRsp : net::SceneBody<MsgSceneDataRsp, ProtoCodeDef::MsgSceneDataRsp, net::kServerType> {
  NET_RECORD_EQ(MsgSceneDataRsp)
};
struct MsgDeleteDataRsp : Proto<MsgDeleteDataRsp, ProtoCodeDef::MsgDeleteDataRsp, net::kServerType> {
  int32_t map_id = 0;
  int32_t lenArray = 0;
  std::vector<int32_t> tempBaseData;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.map_id);
    io.CountedList(s.lenArray, s.tempBaseData);
  }
  NET_RECORD_EQ(MsgDeleteDataRsp)
};

struct MsgBaseDataSave
    : net::TableBody<MsgBaseDataSave, ProtoCodeDef::MsgBaseDataSave, net::kClientType, IntIntTable> {
  NET_RECORD_EQ(MsgBaseDataSave)
};
struct MsgDetailDataSave
    : net::TableBody<MsgDetailDataSave, ProtoCodeDef::MsgDetailDataSave, net::kClientType, StrTextTable> {
  NET_RECORD_EQ(MsgDetailDataSave)
};
struct MsgItemDataSave
    : net::TableBody<MsgItemDataSave, ProtoCodeDef::MsgItemDataSave, net::kClientType, IntTextTable> {
  NET_RECORD_EQ(MsgItemDataSave)
};
struct MsgTaskDataSave
    : net::TableBody<MsgTaskDataSave, ProtoCodeDef::MsgTaskDataSave, net::kClientType, IntTextTable> {
  NET_RECORD_EQ(MsgTaskDataSave)
};
struct MsgSceneDataSave : net::SceneBody<MsgSceneDataSave, ProtoCodeDef::MsgSceneDataSave, net::kClientType> {
  NET_RECORD_EQ(MsgSceneDataSave)
};
struct MsgDeleteDataSave : Proto<MsgDeleteDataSave, ProtoCodeDef::MsgDeleteDataSave, net::kClientType> {
  int32_t map_id = 0;
  int32_t lenArray = 0;
  std::vector<int32_t> tempDeleteData;
  template <class S, class IO>
  [[gnu::always_inline]] static void Fields(S& s, IO& io) {
    io(s.map_id);
    io.CountedList(s.lenArray, s.tempDeleteData);
  }
  NET_RECORD_EQ(MsgDeleteDataSave)
};

#undef NET_RECORD_EQ

namespace net {

// A table record holding `rows` (the game's rows or a record's), its count
// field set to match; the record owns its texts.
template <class R, class Rows>
R TableRecord(Rows rows) {
  R rec;
  rec.lenArray = static_cast<int32_t>(rows.size());
  if constexpr (std::is_same_v<Rows, decltype(rec.tempBaseData)>) {
    rec.tempBaseData = std::move(rows);
  } else {
    rec.tempBaseData.reserve(rows.size());
    for (const auto& [k, v] : rows) rec.tempBaseData.emplace_back(k, v);
  }
  return rec;
}

// A record's rows as the game's own (std::string texts), which outlive the
// record.
template <class K, class V>
auto PlainRows(const std::vector<std::pair<K, V>>& rows) {
  using PlainK = std::conditional_t<std::is_same_v<K, RecordText>, std::string, K>;
  using PlainV = std::conditional_t<std::is_same_v<V, RecordText>, std::string, V>;
  std::vector<std::pair<PlainK, PlainV>> out;
  out.reserve(rows.size());
  for (const auto& [k, v] : rows) out.emplace_back(k, v);
  return out;
}

}  // namespace net
