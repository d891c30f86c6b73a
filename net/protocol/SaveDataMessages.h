#pragma once
// Download at login (request and reply) and upload after a change (save, no
// reply) of the six kinds of saved data. Tables keep their wire order; a key
// repeated inside one body is kept as it came (consumers apply last-wins).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/ProtoCodeDef.h"
#include "net/protocol/Proto.h"

using IntIntTable = std::vector<std::pair<int32_t, int32_t>>;
using StrStrTable = std::vector<std::pair<std::string, std::string>>;
using IntStrTable = std::vector<std::pair<int32_t, std::string>>;

namespace net {

template <class Derived, uint16_t Id>
struct EmptyRequest : Proto<Derived, Id, kClientType> {
  template <class S, class IO>
  static void Fields(S&, IO&) {}
  bool operator==(const EmptyRequest&) const = default;
};

template <class Derived, uint16_t Id>
struct MapRequest : Proto<Derived, Id, kClientType> {
  int32_t map_id = 0;
  template <class S, class IO>
  static void Fields(S& s, IO& io) {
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
  static void Fields(S& s, IO& io) {
    io.CountedList(s.lenArray, s.tempBaseData);
  }
  bool operator==(const TableBody&) const = default;
};

// int32 map id, int32 count, then the entries.
template <class Derived, uint16_t Id, int32_t Type>
struct SceneBody : Proto<Derived, Id, Type> {
  int32_t map_id = 0;
  int32_t lenArray = 0;
  IntStrTable tempBaseData;
  template <class S, class IO>
  static void Fields(S& s, IO& io) {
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
    : net::TableBody<MsgDetailDataRsp, ProtoCodeDef::MsgDetailDataRsp, net::kServerType, StrStrTable> {
  NET_RECORD_EQ(MsgDetailDataRsp)
};
struct MsgItemDataRsp : net::TableBody<MsgItemDataRsp, ProtoCodeDef::MsgItemDataRsp, net::kServerType, IntStrTable> {
  NET_RECORD_EQ(MsgItemDataRsp)
};
struct MsgTaskDataRsp : net::TableBody<MsgTaskDataRsp, ProtoCodeDef::MsgTaskDataRsp, net::kServerType, IntStrTable> {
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
  static void Fields(S& s, IO& io) {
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
    : net::TableBody<MsgDetailDataSave, ProtoCodeDef::MsgDetailDataSave, net::kClientType, StrStrTable> {
  NET_RECORD_EQ(MsgDetailDataSave)
};
struct MsgItemDataSave
    : net::TableBody<MsgItemDataSave, ProtoCodeDef::MsgItemDataSave, net::kClientType, IntStrTable> {
  NET_RECORD_EQ(MsgItemDataSave)
};
struct MsgTaskDataSave
    : net::TableBody<MsgTaskDataSave, ProtoCodeDef::MsgTaskDataSave, net::kClientType, IntStrTable> {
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
  static void Fields(S& s, IO& io) {
    io(s.map_id);
    io.CountedList(s.lenArray, s.tempDeleteData);
  }
  NET_RECORD_EQ(MsgDeleteDataSave)
};

#undef NET_RECORD_EQ

namespace net {

// A table record holding `rows`, its count field set to match.
template <class R, class Rows>
R TableRecord(Rows rows) {
  R rec;
  rec.lenArray = static_cast<int32_t>(rows.size());
  rec.tempBaseData = std::move(rows);
  return rec;
}

}  // namespace net
