#pragma once
// Stands in for the player while the game runs headless: logs in with the
// development account the way the account screen does (registering it on
// first use), confirms the restart prompt after a first-run copy, and answers
// the anti-addiction gate's real-name entry through the gate's own checks.
// It lets itself through only where the screen's confirm would: never past a
// lock-out (a locked minor or visitor, a minor in the night curfew).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DevAccount {
  std::string account;
  std::string password;
  std::string realName;
  std::string idNumber;

  // Nothing (logged) when the file is missing or lacks an account or password.
  static std::optional<DevAccount> Load(const std::filesystem::path& file);

  // The account file a run may use: the one given, else "dev-account.json"
  // in the persistent folder, and either only behind the developer gate.
  // Without the gate the player logs in on the account screen; a file given
  // anyway is refused (nullopt, logged) so the run does not start quietly
  // without it.
  static std::optional<std::filesystem::path> FileToUse(const std::filesystem::path& given,
                                                        const std::filesystem::path& persistent, bool developer);
};

class HeadlessPlayer {
 public:
  // Without an account it only confirms the restart prompt: the player logs
  // in through the account screen.
  explicit HeadlessPlayer(std::optional<DevAccount> account);
  ~HeadlessPlayer();
  HeadlessPlayer(const HeadlessPlayer&) = delete;
  HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

  // Once per frame, after the engine's frame.
  void Frame();

  // What it did, for the launcher's output and tests.
  int initRequestsSent = 0;
  int registrations = 0;
  int gateAnswers = 0;
  int restartsConfirmed = 0;
  bool gaveUp = false;
  bool lockedOut = false;  // the gate held the identity out with a quit-only tip

 private:
  void OnConnected(const std::string&);
  void OnInitRsp(const std::vector<uint8_t>& body);
  void SendInit(const std::string& entry);

  DevAccount dev;
  bool hasAccount = false;
  std::string pendingEntry;  // the init request to send on the next frame
  bool answeredGate = false;
};
