-- The ready room of a level. It asks the room for its record, hands the room's messages to the round
-- clock, buys the cards the card panel asks for, writes the card prices and the running numbers, and
-- at a round start with cards held moves into the level's game scene through the round clock's own
-- loader. Injections: RoundClock (the object with CountDownToBegain) and CardPanel (the object with
-- CardChooseClick). Commands: 1032, 1033, 501, 504, 505, 511, 1000.

local RoundState = require("LuaScript/room/RoundState")

local HALL = 1
local CMD = {
  JoinRoom = 110,
  ChooseCard = 130,
  RoomInfo = 500,
  RoomInfoRet = 501,
  NewRound = 504,
  RoundStart = 505,
  Reconnect = 510,
  ReconnectRet = 511,
  HallOpen = 1000,
  CardPrice = 1032,
  ChooseCardForLua = 1033,
}
local CARD_COUNTS = { 1, 2, 4, 8 }
local JOIN_SECONDS = 50  -- the first ten balls of a draw can still be joined
local CLAIMS_PER_ROUND = 10
local IN_READY = 2       -- Player.currentScene in the ready room

local clock
local cardPanel
local sinceTexts = 0

local function Send(pack)
  LuaCallVelk.LuaSendPackage(HALL, pack)
end

local function AskRoomRecord()
  local pack = LuaCallVelk.LuaNewPackage(CMD.RoomInfo)
  pack:WriteLong(Player.pid)
  Send(pack)
end

-- After a reconnect the room has let the player go: join again, then ask where the round stands.
local function AskReconnectInfo()
  local join = LuaCallVelk.LuaNewPackage(CMD.JoinRoom)
  join:Write(Player.gameId)
  Send(join)
  local pack = LuaCallVelk.LuaNewPackage(CMD.Reconnect)
  pack:WriteLong(Player.pid)
  pack:WriteLong(Player.gserver_workid)
  pack:WriteLong(Player.gserver_roomid)
  pack:Write(RoundState.roundId)
  Send(pack)
end

-- 501 again, for the round's id and, while it draws, how long ago the draw began.
local function NoteRoomRecord(pack)
  pack:Reset()
  pack:ReadLong()
  pack:ReadLong()
  pack:ReadLong()
  RoundState.roundId = pack:ReadInt()
  pack:ReadInt()
  pack:ReadInt()
  pack:ReadInt()
  local status = pack:ReadShort()
  if status == 0 then
    RoundState.Waiting()
    return
  end
  local count = pack:ReadInt()
  for _ = 1, count do pack:ReadByte() end
  RoundState.StartedAgo(Time.Now, pack:ReadInt() / 1000)
end

local function NoteReconnectInfo(pack)
  pack:Reset()
  pack:ReadShort()
  local status = pack:ReadShort()
  local ms = pack:ReadInt()
  if status == 0 then
    RoundState.Waiting()
  else
    RoundState.StartedAgo(Time.Now, ms / 1000 - RoundState.WAIT_SECONDS)
  end
end

local function SetText(text, value)
  if text then text.text = value end
end

-- The prices of the four buttons at the multiple's Bet_num, as the room charges them.
local function WritePrices(betNum)
  if not cardPanel then return end
  local row = csvBigMapModel.GetBigMapData(Player.gameId)
  if not row then
    LuaCallVelk.DebugLog("ReadyRoom: no map row for game " .. Player.gameId .. "; the prices stay empty")
    return
  end
  -- A festival level adds the player's level's festival cost and its own extra cost to each card.
  local extra = 0
  if row.Map_Type == 2 then
    local levelRow = csvLevelModel.GetLevelDataMax(Player.level)
    extra = row.Extra_cost + (levelRow and levelRow.Festival_cost or 0)
  end
  local texts = { cardPanel.text1, cardPanel.text2, cardPanel.text3, cardPanel.text4 }
  for k, count in ipairs(CARD_COUNTS) do
    local cost = row.Ticket_costDic[count]
    SetText(texts[k], cost and tostring((cost + extra) * betNum) or "")
  end
end

-- The number texts of the round state, once a second: the seconds of the wait, or while the balls are
-- drawn the balls left to join and then the bingos left.
local function WriteNumbers()
  if not clock then return end
  local number
  if LuaCallVelk.GetGameStatu() == 0 then
    number = clock.totalTimeToBegain
  elseif RoundState.startTime then
    local elapsed = Time.Now - RoundState.startTime
    if elapsed <= JOIN_SECONDS then
      number = math.max(0, (JOIN_SECONDS - elapsed) // RoundState.SECONDS_PER_BALL)
    else
      number = math.max(0, CLAIMS_PER_ROUND - GameManager.Instance.userListArr.Count)
    end
  end
  if number then
    local text = tostring(math.tointeger(number) or number)
    SetText(clock.showTimeText, text)
    SetText(clock.showTimeText2, text)
  end
end

-- The round clock reads the round start after this script's handler: move one frame later.
local function EnterGameSceneSoon()
  self:StartRoutine(function()
    coroutine.yield()
    if Player.hasSelectCard and clock then clock:LoadScene() end
  end)
end

function awake()
  clock = RoundClock and RoundClock:Get("CountDownToBegain")
  cardPanel = CardPanel and CardPanel:Get("CardChooseClick")
  if not clock then LuaCallVelk.DebugLog("ReadyRoom: no round clock injected") end
end

function start()
  -- The round clock joins the room when it starts; the record is asked for once that has gone out.
  self:StartRoutine(function()
    coroutine.yield()
    AskRoomRecord()
  end)
  WriteNumbers()
end

function update()
  sinceTexts = sinceTexts + Time.Delta
  if sinceTexts >= 1 then
    sinceTexts = 0
    WriteNumbers()
  end
end

function onmessage(pack)
  local cmd = pack.mid
  if cmd == CMD.RoomInfoRet then
    if clock then clock:Command_RoomReq(pack) end
    NoteRoomRecord(pack)
    WriteNumbers()
  elseif cmd == CMD.NewRound then
    pack:Reset()
    RoundState.roundId = pack:ReadInt()
    RoundState.Waiting()
    if clock then clock:StartNewRoundOfGames(pack) end
    WriteNumbers()
  elseif cmd == CMD.RoundStart then
    RoundState.Started(Time.Now)
    if Player.hasSelectCard then EnterGameSceneSoon() end
  elseif cmd == CMD.ReconnectRet then
    if clock then clock:ReconnectToGetInfoRet(pack) end
    NoteReconnectInfo(pack)
    WriteNumbers()
  elseif cmd == CMD.ChooseCardForLua then
    pack:ResetLocalMessage()
    local gameId = pack:ReadInt()
    local cards = pack:ReadInt()
    local betId = pack:ReadInt()
    local request = LuaCallVelk.LuaNewPackage(CMD.ChooseCard)
    request:Write(gameId)
    request:Write(cards)
    request:Write(betId)
    Send(request)
  elseif cmd == CMD.CardPrice then
    pack:ResetLocalMessage()
    WritePrices(pack:ReadInt())
  elseif cmd == CMD.HallOpen then
    if Player.currentScene == IN_READY then AskReconnectInfo() end
  end
end
