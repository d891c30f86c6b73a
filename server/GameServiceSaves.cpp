// The six kinds of saved data: uploads and downloads.
#include "server/ServiceInternal.h"

namespace server {

using namespace svc;

// Stores and serves the saved data of the connection's player. Uploads share one lambda that
// decodes the body and runs the matching store call; its outcome is left in flags, which become a
// log line and an error after the switch. An upload that was stored gets no reply here. Downloads
// read the player's rows, for two of the kinds by map as well, and pack them into a table reply.
void GameService::OnSave(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  std::string why;
  // The flags keep the outcomes apart: decoded false is a broken body, decoded true with ok false
  // is a refusal by the store, and failed means the store threw.
  bool ok = false;
  bool decoded = false;
  bool failed = false;
  // Decodes the upload as the type of `m` and stores it; a broken body saves nothing.
  auto upload = [&](auto m, auto save) {
    // Assigns and tests in one step: the result has to outlive the lambda, since a broken body is
    // answered after the switch.
    if (!(decoded = Decode(f, m))) return;
    try {
      ok = save(m);
    } catch (const std::exception& e) {
      // The store failed, not the upload: the client keeps it and sends it
      // again on its next connection, so nothing after it here may be handled.
      engine::Debug::LogError("Upload " + std::to_string(f.msgId) + " of " + Who(peer) +
                              " could not be stored: " + e.what() + "; closing the connection so that it is sent again");
      Error(peer, ErrorCode::SaveFailed, f.msgId);
      peer.CloseAfterReplies("an upload could not be stored");
      failed = true;
    }
  };
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataSave:
      // The empty message only tells the generic lambda which type to decode into.
      upload(MsgBaseDataSave{}, [&](auto& m) { return db_.SaveBase(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgDetailDataSave:
      upload(MsgDetailDataSave{}, [&](auto& m) { return db_.SaveDetail(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgItemDataSave:
      upload(MsgItemDataSave{}, [&](auto& m) { return db_.SaveItem(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgTaskDataSave:
      upload(MsgTaskDataSave{}, [&](auto& m) { return db_.SaveTask(me, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgSceneDataSave:
      upload(MsgSceneDataSave{}, [&](auto& m) { return db_.SaveScene(me, m.map_id, m.tempBaseData, &why); });
      break;
    case ProtoCodeDef::MsgDeleteDataSave:
      upload(MsgDeleteDataSave{}, [&](auto& m) { return db_.SaveDeleted(me, m.map_id, m.tempDeleteData, &why); });
      break;
    default:
      return;
  }
  // An exception was already logged and answered inside the lambda. Without this return, decoded
  // true and ok false would send a second error, SaveRefused, for the same upload.
  if (failed) return;
  if (!decoded) {
    Warn("Upload " + std::to_string(f.msgId) + " of " + Who(peer) + " has a broken body; nothing saved");
    Error(peer, ErrorCode::MalformedBody, f.msgId);
  } else if (!ok) {
    Warn("Upload " + std::to_string(f.msgId) + " of " + Who(peer) + ": " + why);
    Error(peer, ErrorCode::SaveRefused, f.msgId);
  }
}

void GameService::OnDownload(Peer& peer, const net::Frame& f) {
  const int64_t me = peer.playerId;
  switch (f.msgId) {
    case ProtoCodeDef::MsgBaseDataReq:
      return Reply(peer, net::TableRecord<MsgBaseDataRsp>(db_.BaseData(me)));
    case ProtoCodeDef::MsgDetailDataReq:
      return Reply(peer, net::TableRecord<MsgDetailDataRsp>(db_.DetailData(me)));
    case ProtoCodeDef::MsgItemDataReq:
      return Reply(peer, net::TableRecord<MsgItemDataRsp>(db_.ItemData(me)));
    case ProtoCodeDef::MsgTaskDataReq:
      return Reply(peer, net::TableRecord<MsgTaskDataRsp>(db_.TaskData(me)));
    case ProtoCodeDef::MsgSceneDataReq: {
      MsgSceneDataReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      auto rsp = net::TableRecord<MsgSceneDataRsp>(db_.SceneData(me, req.map_id));
      // Echoes the map id, so the client can tell which map these rows belong to.
      rsp.map_id = req.map_id;
      return Reply(peer, rsp);
    }
    case ProtoCodeDef::MsgDeleteDataReq: {
      MsgDeleteDataReq req;
      if (!Decode(f, req)) return Error(peer, ErrorCode::MalformedBody, f.msgId);
      auto rsp = net::TableRecord<MsgDeleteDataRsp>(db_.DeletedData(me, req.map_id));
      rsp.map_id = req.map_id;
      return Reply(peer, rsp);
    }
    default:
      return;
  }
}

}  // namespace server
