#pragma once
// The game's one connection to the game server: a TCP connection over IPv4
// carrying the 18-byte little-endian frames. Connect, Send, Close and the
// per-frame pump run on the main thread; one I/O thread runs the receive chain
// (it alone touches the receive buffer and cuts frames) and the send chain
// (one send in flight). They share the send queue and the inbox, each under
// its own lock. Received messages wait in the inbox until Update dispatches
// them on the main thread.
//
// Also holds the logged-in player's summary and the chat and friend lists;
// they live as long as the instance, across connections.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "net/client/Delegate.h"
#include "net/client/FrameQueue.h"
#include "net/protocol/ChatMessages.h"
#include "net/protocol/FriendMessages.h"
#include "net/protocol/Proto.h"
#include "net/protocol/SaveDataMessages.h"

class NetManager : public Singleton<NetManager> {
 public:
  enum class NetEvent { ConnectSucc = 1, ConnectFail = 2, Close = 3 };
  using Bytes = std::vector<uint8_t>;
  // Connection-event listener; takes the error text.
  using NetEventListener = net::Delegate<const std::string&>;
  using MsgListener = net::Delegate<const Bytes&>;

  NetManager();
  ~NetManager();
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  // Opens the connection (synchronously). `ip` is dotted IPv4 text, no name
  // lookup. On success fires ConnectSucc before returning; on failure calls
  // errorAction and logs. An unparsable address only logs. Connecting while
  // connected only logs.
  void Connect(const std::string& ip, int port, std::function<void()> errorAction = {});
  // Queues one whole frame. Dropped without a word while not connected or
  // closing; an init request (106, it carries the password) is refused with
  // a log line on a connection that is neither TLS nor to loopback.
  //
  // An upload (the six save messages) is kept until the server has answered
  // a ping sent after it on a logged-in connection: the server handles frames
  // in order, so every upload before that ping is stored, or refused for
  // good. One that is still kept when the connection ends (the server could
  // not store it and closed, or the link broke), or that could not leave, is
  // sent again right after the next login of its player.
  void Send(Bytes msg);
  // Uploads not acknowledged yet.
  size_t UnackedUploads() const { return unacked_.size(); }

  // TLS for the next connects: the certificate (PEM file) the client trusts
  // and the name it must carry. Unset, connections are plain TCP.
  struct TlsSettings {
    std::string caFile;
    std::string serverName;
  };
  void SetTls(std::optional<TlsSettings> settings);
  // The current connection runs over TLS (its handshake and check passed).
  bool IsTls() const;
  // A password may go out on the current connection: TLS, or a loopback peer.
  bool CanSendSecret() const;
  // Closes once the queue is empty; refuses new frames from then on.
  void Close();
  // Closes now, dropping whatever is still queued: for a peer that stopped
  // answering, whose queue may never drain. Logs why.
  void Drop(const std::string& why);
  // Forgets the logged-in account (summary, chat and friend lists): the
  // client outlives a restart and the next account must find nothing of it.
  void ClearSession();
  // The per-frame pump: dispatches every queued message in arrival order.
  void Update();
  void MsgUpdate();
  // The pump's step for one received message: logs its id and hands its body
  // to SocketDispatcher.
  static void DispatchReceived(const net::Frame& m);

  // The socket exists and is open: the connect succeeded and no close, failed
  // operation, broken frame or peer close (zero-byte receive) has ended it.
  bool IsConnected() const;
  bool HasSocket() const;
  // Messages waiting in the inbox.
  int32_t msgCount() const;

  void AddEventListener(NetEvent netEvent, NetEventListener listener);
  void RemoveEventListener(NetEvent netEvent, const NetEventListener& listener);
  void FireEvent(NetEvent netEvent, const std::string& err);

  // Per-message listener table; the game dispatches through SocketDispatcher instead.
  void AddMsgListener(int16_t msgId, MsgListener listener);
  void RemoveMsgListener(int16_t msgId, const MsgListener& listener);
  void FireMsg(int16_t msgId, const Bytes& body);

  // Builds the record's frame and sends it. False when the frame was refused
  // (a string over 65535 bytes and the like: logged, nothing sent).
  template <IProto R>
  bool SendRecord(const R& rec);

  // Account and profile.
  void SendCGHeartBeatReturnReq(uint32_t result);
  void SendReqChangeRoleDescribe(const std::string& roleDescribe);
  void SendReqChangeName(const std::string& newName);
  void SendNoticeData();
  void SendReqChangHeadId(int32_t headId);
  void SendClearPlayerReq();

  // Save data: downloads and uploads. Tables go in their enumeration order.
  void SendReqBaseData();
  void SendReqDetailData();
  void SendReqItemData();
  void SendReqTaskData();
  void SendReqSceneData(int32_t map_id);
  void SendReqDeleteData(int32_t map_id);
  void SendBaseData(const IntIntTable& table);
  void SendDetailData(const StrStrTable& table);
  void SendItemData(const IntStrTable& table);
  void SendTaskData(const IntStrTable& table);
  void SendSceneData(int32_t map_id, const IntStrTable& table);
  void SendDeleteData(int32_t map_id, const std::vector<int32_t>& ids);
  // Any table of pairs (std::map, an insertion-ordered map...).
  template <class Table>
  void SendBaseData(const Table& table) { SendBaseData(ToTable<int32_t, int32_t>(table)); }
  template <class Table>
  void SendDetailData(const Table& table) { SendDetailData(ToTable<std::string, std::string>(table)); }
  template <class Table>
  void SendItemData(const Table& table) { SendItemData(ToTable<int32_t, std::string>(table)); }
  template <class Table>
  void SendTaskData(const Table& table) { SendTaskData(ToTable<int32_t, std::string>(table)); }
  template <class Table>
  void SendSceneData(int32_t map_id, const Table& table) { SendSceneData(map_id, ToTable<int32_t, std::string>(table)); }

  // Chat.
  void SendChatReq(const std::string& message, int64_t toPlayerId, int16_t channel, int16_t chattype, uint16_t index,
                   uint16_t count);
  void SendGetChatDataReq();

  // Friends.
  void SendCGFriendListReq();
  void SendCGAddFriendReq(int64_t playerId);
  void SendCGAddBlacklistReq(int64_t playerId);
  void SendCGRemoveBlacklistReq(int64_t playerId);
  void SendCGRemoveFriendReq(int64_t playerId);
  void SendCGSearchFriendReq(const std::string& playerName);
  void SendCGSearchFriendByPlayerIdReq(int64_t playerId);
  void SendCGFriendRecommendReq(int16_t operate);
  void SendCGFriendApplyListReq();
  void SendCGFriendRequestEchoReq(uint16_t agree, const std::vector<int64_t>& playerIdList);

  // Not consulted: the pump has no per-call limit.
  const int32_t MAX_MESSAGE_FIRE = 10;
  // Reset on every connect; nothing sets it.
  bool isConnecting = false;

  // The logged-in player's summary (set by the login hub).
  int64_t playerId = 0;
  std::string roleName;
  std::string roleDescribe;
  int32_t loginTime = 0;
  int32_t level = 0;
  int32_t headId = 0;
  int64_t gangId = 0;
  std::string gangName;
  int32_t gangIcon = 0;
  int64_t TeamID = 0;
  bool isFirstLogin = false;
  bool isLogined = false;
  std::map<int32_t, int32_t> tempBaseData;

  // Chat lists, in arrival order.
  std::vector<ChatData> TempWorldChatList;
  std::vector<ChatData> TempGangChatList;
  std::vector<ChatData> TempPrivateChatList;
  // Friend lists.
  std::vector<PlayerFriend> TempFriendList;
  std::vector<PlayerFriend> TempBlackList;
  std::vector<PlayerFriend> TempRecommendList;
  std::vector<PlayerFriend> TempApplyList;
  // Friend requests sent and not yet answered, oldest first: the server
  // answers them in order, so a refusal (which names no player) is the oldest's.
  std::deque<int64_t> unansweredAdds;
  // Players asked this session and not refused: their rows show the request as sent.
  std::set<int64_t> requestsSent;
  // Where the texts of the lists taken whole from a message live: the
  // handler swaps a list and its record's text memory together, so the texts
  // stay where they were decoded and the pooled record decodes its next
  // message into the memory of the lists it got back. A line or friend added
  // one at a time owns its texts.
  net::TextMemory chatListTexts;       // the three chat lists
  net::TextMemory friendListTexts;     // friends and blacklist
  net::TextMemory recommendListTexts;
  net::TextMemory applyListTexts;

  // Stops the I/O thread and drops the connection (process exit, tests).
  void Shutdown();

 private:
  struct Connection;
  struct Io;

  template <class K, class V, class Table>
  static std::vector<std::pair<K, V>> ToTable(const Table& t) {
    std::vector<std::pair<K, V>> out;
    for (const auto& [k, v] : t) out.emplace_back(k, v);
    return out;
  }

  static bool StartTls(Connection& c, const TlsSettings& settings);

  // Queues a frame on the current connection; false when it cannot go.
  bool Queue(Bytes msg);
  // What the pump does with a received frame before its handler sees it.
  void Observe(const net::Frame& m);
  void AckUploadsUpTo(uint64_t seq);

  struct Unacked {
    uint64_t seq = 0;
    Bytes frame;
    bool ackable = false;  // it left on a logged-in connection
  };
  std::deque<Unacked> unacked_;
  size_t unackedBytes_ = 0;
  uint64_t uploadSeq_ = 0;
  std::deque<uint64_t> pingMarks_;  // per ping in flight: the last upload before it
  bool ackDue_ = false;
  bool connLoggedIn_ = false;       // the current connection has logged in
  int64_t loginAskedFor_ = 0;       // the player of the last login request
  int64_t uploadsOf_ = 0;           // the player the kept uploads belong to

  std::optional<TlsSettings> tls_;
  std::unique_ptr<Io> io_;
  std::shared_ptr<Connection> conn_;  // replaced on every connect; main thread only
  std::map<NetEvent, std::vector<NetEventListener>> eventListeners;
  std::map<int16_t, std::vector<MsgListener>> msgListeners;
  // The last batch's frames, dispatched and kept for the next fill (main thread).
  net::FrameQueue pumpSpare_;
};

template <IProto R>
bool NetManager::SendRecord(const R& rec) {
  std::optional<Bytes> frame = net::BuildFrame(rec);
  if (!frame) return false;
  Send(std::move(*frame));
  return true;
}
