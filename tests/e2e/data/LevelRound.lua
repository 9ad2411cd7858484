-- A level's part of one round, for the end-to-end test of the room road. It lives on a surviving
-- object with the commands 501, 504, 505, 507, 511, 105 and 1033, and plays what a level's scripts
-- do around the ready room: into level 1's room from the hall, the room record on the game
-- connection, the readers fed, the purchase event answered with the card request, the game scene
-- after a round start with cards, one claim of due balls, the claims re-posted for the bingo list,
-- and back to the room after the settlement. Every step it takes goes into the global table "trace"
-- when the test has made one.

local function note(text)
  if trace then table.insert(trace, text) end
end

local kBallSeconds = 5
-- Seconds on the settlement before the player goes on, so that the whole settlement has come.
local kSettlementPause = 1

local connectGame = false
local askRoom = false
local loadNext = false
local roundStart = nil
local claimed = false
local settledAt = nil

local function Clock()
  local o = SceneObject.Find("Canvas/RoundClock")
  return o and o:Get("CountDownToBegain")
end

local function At(scene) return Player.currentScene == scene end

-- The packet's writer has 32- and 16-bit fields: wider and narrower ones are written as those.
local function Signed(v, bits)
  local size = 1 << bits
  v = v & (size - 1)
  if v >= size >> 1 then v = v - size end
  return v
end

local function WriteLong(p, v)
  p:Write(Signed(v >> 32, 32))
  p:Write(Signed(v, 32))
end

-- Bytes in pairs, high byte first; an odd count ends with a zero byte.
local function WriteBytes(p, bytes)
  for i = 1, #bytes, 2 do p:WriteShort(Signed((bytes[i] << 8) | (bytes[i + 1] or 0), 16)) end
end

local function AskReconnectInformation()
  local p = LuaCallVelk.LuaNewPackage(510)
  WriteLong(p, Player.pid)
  WriteLong(p, Player.gserver_workid)
  WriteLong(p, Player.gserver_roomid)
  p:Write(Player.roundId)
  NetGame.Instance:SendPacket(p)
end

-- Card 0's claim of the first two balls, once three are due by the local count: frames that lagged
-- at the round start catch up later, so the local count may run ahead of the room's by that lag.
local function Claim()
  local balls = LuaCallVelk.GetAllBalls()
  local p = LuaCallVelk.LuaNewPackage(506)
  p:Write(Player.roundId)
  p:Write(0)
  -- The ball count and two balls, then a free cell.
  WriteBytes(p, {3, balls[0], balls[1], 0})
  LuaCallVelk.LuaSendPackage(1, p)
  note("claim " .. balls[0] .. " " .. balls[1])
end

function start()
  -- The game connection, on the hall's listener. It takes its kind when it starts, so it connects a
  -- frame later: opened before that, it would report the open as the hall connection's.
  local game = SceneObject("NetGame"):Add("NetGame")
  game.host = NetLobby.Instance.host
  game.port = NetLobby.Instance.port
  connectGame = true
  askRoom = true
  LuaCallVelk.AddEnterTheGame(1)
  note("enter 1")
end

function update()
  if connectGame then
    connectGame = false
    NetGame.Instance:ConnectionServer()
  end
  if At(PlayerCurrentScene.PlayerAtReadyScene) then
    local clock = Clock()
    if askRoom and clock and NetGame.gameNetHasOpen then
      askRoom = false
      NetGame.Instance:SendGetRoomMessageToServer()
      note("ask 500")
    end
    -- The round clock reads the round start after this script: the switch waits a frame for it.
    if loadNext and clock then
      loadNext = false
      clock:LoadScene()
      note("load game scene")
    end
  elseif At(PlayerCurrentScene.PlayerAtGameScene) then
    if not claimed and roundStart and Time.Now - roundStart > 3 * kBallSeconds + 1 then
      claimed = true
      Claim()
    end
    if settledAt and Time.Now - settledAt >= kSettlementPause then
      settledAt = nil
      askRoom = true
      note("back to the room")
      LuaCallVelk.JumpSceneWhenGameOver()
    end
  end
end

function onmessage(pack)
  local id = pack.mid
  local clock = Clock()
  if id == 501 then
    if clock then
      clock:Command_RoomReq(pack)
      note("501 to the clock")
      AskReconnectInformation()
    end
  elseif id == 511 then
    if clock then
      clock:ReconnectToGetInfoRet(pack)
      note("511 to the clock")
    end
  elseif id == 504 then
    if clock then
      clock:StartNewRoundOfGames(pack)
      note("504 to the clock")
    else
      note("504 outside the room")
    end
  elseif id == 1033 then
    pack:ResetLocalMessage()
    local game, cards, bet = pack:ReadInt(), pack:ReadInt(), pack:ReadInt()
    local request = LuaCallVelk.LuaNewPackage(130)
    request:Write(game)
    request:Write(cards)
    request:Write(bet)
    LuaCallVelk.LuaSendPackage(1, request)
    note("130 " .. game .. " " .. cards .. " " .. bet)
  elseif id == 505 then
    roundStart = Time.Now
    claimed = false
    if Player.hasSelectCard and At(PlayerCurrentScene.PlayerAtReadyScene) then loadNext = true end
    note("505")
  elseif id == 507 then
    pack:Reset()
    if pack:ReadByte() ~= 1 then
      note("claim refused: " .. pack:ReadString())
      return
    end
    local user, key, rank = pack:ReadInt(), pack:ReadInt(), pack:ReadInt()
    local name, icon = pack:ReadString(), pack:ReadString()
    local frame, count = pack:ReadInt(), pack:ReadInt()
    local bingo = LuaCallVelk.LuaNewPackage(1019)
    bingo:Write(user)
    bingo:Write(key)
    bingo:Write(rank)
    bingo:Write(name)
    bingo:Write(icon)
    bingo:Write(frame)
    bingo:Write(count)
    LuaCallVelk.LuaPushLocalMessage(1, bingo)
    note("1019 rank " .. rank)
  elseif id == 105 then
    Player.hasGetSettlement = true
    settledAt = Time.Now
    pack:Reset()
    pack:ReadInt()
    pack:ReadInt()
    local tickets = pack:ReadInt()
    pack:ReadInt()
    note("settlement " .. tickets .. " exp " .. pack:ReadInt())
  end
end
