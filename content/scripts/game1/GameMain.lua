-- Level 1's round. Deals the player's cards, shows the balls as they fall due (one every five seconds
-- from the start of the draw), daubs them, claims a bingo for each card with a completed line when
-- the player taps "Bingo", feeds the room's bingo list, and shows the settlement at the end of the
-- round with a "Continue" back into the ready room. Injections: CardArea (the cards' parent), BallView
-- (the latest ball and the count), BingoButton and SettlementPanel (the JieSuan panel). Commands: 507,
-- 105, 504, 1000, 511.

local Cards = require("LuaScript/game1/Cards")
local RoundState = require("LuaScript/room/RoundState")

local HALL = 1
local CMD = {
  JoinRoom = 110,
  Claim = 506,
  ClaimRet = 507,
  Settlement = 105,
  NewRound = 504,
  Reconnect = 510,
  ReconnectRet = 511,
  HallOpen = 1000,
  LocalBingo = 1019,
  LocalNewGame = 1020,
}
local RES_BUNDLE = "Game/Game1/Game1Res/game1res.respak"
local CARD_TEMPLATE = "Card"
local CONTINUE_TEMPLATE = "ContinueButton"
local DAUBED = Color(1, 0.78, 0.2)
-- The card area of the scene, in canvas units, and the card template's own size.
local AREA_WIDTH, AREA_HEIGHT = 600, 590
local CARD_WIDTH, CARD_HEIGHT = 460, 540

-- By card index from 0: { data = a Cards card, view = its object, cells = { Image by cell }, title = Text }.
local cards = {}
local cardCount = 0
local balls          -- the round's whole ball list (the root object's own)
local shown = 0      -- balls shown and daubed so far
local pending = {}   -- indexes (from 0) of cards whose claims wait for their answer, oldest first
local settled = false
local bingoButton, bingoGlow
local ballText, countText

local function Send(pack)
  LuaCallVelk.LuaSendPackage(HALL, pack)
end

local function SceneAsset(name, kind)
  local asset = LuaCallVelk.GetAssetFromAB(Player.gameSceneABLocalPath, name, kind, 0, false)
  if not asset then LuaCallVelk.DebugLog("GameMain: no " .. name .. " in " .. Player.gameSceneABLocalPath) end
  return asset
end

local function Find(obj, path)
  local found = obj and obj:FindChild(path)
  return found
end

local function TextOf(obj, path)
  local found = Find(obj, path)
  return found and found:Get("Text")
end

-- Where card k (from 0) of n stands in the card area, and how large: two columns up to four cards,
-- four beyond, every card at the largest scale that fits.
local function Placement(k, n)
  local cols = n <= 1 and 1 or (n <= 4 and 2 or 4)
  local rows = (n + cols - 1) // cols
  local scale = math.min(1, AREA_WIDTH / (cols * CARD_WIDTH), AREA_HEIGHT / (rows * CARD_HEIGHT))
  local col = k % cols
  local row = k // cols
  local x = (col - (cols - 1) / 2) * CARD_WIDTH * scale
  local y = ((rows - 1) / 2 - row) * CARD_HEIGHT * scale
  return Vector2(x, y), scale
end

local function BuildCards(count)
  local template = SceneAsset(CARD_TEMPLATE, AssetType.Template)
  for k = 0, count - 1 do
    local card = { data = Cards.Deal(RoundState.roundId, k), cells = {} }
    if template and CardArea then
      local view = SceneObject.Clone(template, CardArea)
      view.name = "Card" .. (k + 1)
      local at, scale = Placement(k, count)
      view.transform.anchoredPosition = at
      view.transform.localScale = Vector3(scale, scale, 1)
      card.view = view
      card.title = TextOf(view, "Title")
      if card.title then card.title.text = "Card " .. (k + 1) end
      for cell = 1, 25 do
        local cellObj = Find(view, "Grid/Cell" .. cell)
        if cellObj then
          card.cells[cell] = cellObj:Get("Image")
          local number = card.data.numbers[cell]
          local text = TextOf(cellObj, "Num")
          if text then text.text = number == Cards.FREE and "FREE" or tostring(number) end
        end
      end
      if card.cells[Cards.CENTRE] then card.cells[Cards.CENTRE].color = DAUBED end
    end
    cards[k] = card
  end
  cardCount = count
end

local function CanClaim(card)
  return Cards.HasLine(card.data) and not card.data.claimed and not card.data.pending
end

-- The button takes taps, and glows, while a card has a line to claim.
local function RefreshBingoButton()
  if not bingoButton then return end
  local ready = false
  for k = 0, cardCount - 1 do
    if cards[k] and CanClaim(cards[k]) then ready = true end
  end
  ready = ready and not settled
  bingoButton.interactable = ready
  if bingoGlow then bingoGlow:SetActive(ready) end
end

-- One claim per card with a line that has not claimed yet; the room accepts one per card.
local function ClaimAll()
  if settled then return end
  for k = 0, cardCount - 1 do
    local card = cards[k]
    if card and CanClaim(card) then
      local claim = Cards.Claim(card.data)
      local pack = LuaCallVelk.LuaNewPackage(CMD.Claim)
      pack:Write(RoundState.roundId)
      pack:Write(k)
      pack:WriteByte(#claim.balls)
      for _, ball in ipairs(claim.balls) do pack:WriteByte(ball) end
      Send(pack)
      card.data.pending = true
      table.insert(pending, k)
      LuaCallVelk.DebugLog("GameMain: claim of card " .. (k + 1) .. " on line " .. claim.line .. " at ball " .. shown)
    end
  end
  RefreshBingoButton()
end

local function ShowBall(ball, count)
  if ballText then ballText.text = tostring(ball) end
  if countText then countText.text = count .. "/" .. balls.Count end
  if BallView then Tweens.PunchScale(BallView.transform, Vector3(0.3, 0.3, 0), 0.3) end
end

-- Shows and daubs every ball that has fallen due since the last frame.
local function DrawDueBalls()
  if not balls or settled then return end
  local due = math.min(RoundState.BallsDue(Time.Now), balls.Count)
  local newLine = false
  while shown < due do
    local ball = balls[shown]
    shown = shown + 1
    ShowBall(ball, shown)
    for k = 0, cardCount - 1 do
      local card = cards[k]
      if card then
        local cell, lines = Cards.Mark(card.data, ball)
        if cell and card.cells[cell] then card.cells[cell].color = DAUBED end
        if #lines > 0 then newLine = true end
      end
    end
  end
  if newLine then RefreshBingoButton() end
end

local function AcceptedClaim(pack)
  local userId = pack:ReadInt()
  local key = pack:ReadInt()
  local rank = pack:ReadInt()
  local nickName = pack:ReadString()
  local icon = pack:ReadString()
  local iconId = pack:ReadInt()
  local bingoNum = pack:ReadInt()
  -- The room's bingo list reads every claim as a local event.
  local event = LuaCallVelk.LuaNewPackage(CMD.LocalBingo)
  event:Write(userId)
  event:Write(key)
  event:Write(rank)
  event:Write(nickName)
  event:Write(icon)
  event:Write(iconId)
  event:Write(bingoNum)
  LuaCallVelk.LuaPushLocalMessage(HALL, event)
  if userId == Player.pid and #pending > 0 then
    local card = cards[table.remove(pending, 1)]
    card.data.pending = false
    card.data.claimed = true
    if card.title then card.title.text = "BINGO #" .. rank end
  end
end

local function RefusedClaim(pack)
  local reason = pack:ReadString()
  LuaCallVelk.DebugLog("GameMain: claim refused: " .. reason)
  if #pending > 0 then
    local card = cards[table.remove(pending, 1)]
    card.data.pending = false
  end
  RefreshBingoButton()
end

-- gains: { tickets, experience, claims, pieces } or nil for a round that ended without one.
local function ShowSettlement(gains)
  if settled then return end
  settled = true
  Player.hasGetSettlement = true
  RefreshBingoButton()
  if not SettlementPanel then
    LuaCallVelk.DebugLog("GameMain: no settlement panel")
    return
  end
  SettlementPanel:SetActive(true)
  local text = TextOf(SettlementPanel, "GainsText")
  if text then
    if gains then
      text.text = "Tickets +" .. gains.tickets .. "\nExperience +" .. gains.experience ..
                  "\nBingos " .. gains.claims .. "\nPuzzle pieces +" .. gains.pieces
    else
      text.text = ""
    end
  end
  local template = SceneAsset(CONTINUE_TEMPLATE, AssetType.Template)
  if template then
    local again = SceneObject.Clone(template, SettlementPanel)
    again.name = "ContinueBtn"
    local button = again:Get("Button")
    if button then button.onClick:AddListener(function() LuaCallVelk.JumpSceneWhenGameOver() end) end
  end
end

local function ReadSettlement(pack)
  pack:Reset()
  local gains = { tickets = 0, experience = 0, pieces = 0 }
  for _ = 1, pack:ReadInt() do
    local kind = pack:ReadInt()
    local amount = pack:ReadInt()
    if kind == 1 then gains.tickets = amount elseif kind == 2 then gains.experience = amount end
  end
  for _ = 1, pack:ReadInt() do
    pack:ReadInt()
    gains.pieces = gains.pieces + pack:ReadInt()
  end
  gains.claims = pack:ReadShort()
  return gains
end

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

-- The reconnect answer: where the draw stands now and its whole ball list.
local function TakeReconnectInfo(pack)
  pack:Reset()
  pack:ReadShort()
  local status = pack:ReadShort()
  local ms = pack:ReadInt()
  local list = {}
  for k = 1, pack:ReadShort() do list[k] = pack:ReadShort() end
  if status == 0 then
    -- The round ended while the connection was away.
    ShowSettlement(nil)
    return
  end
  RoundState.StartedAgo(Time.Now, ms / 1000 - RoundState.WAIT_SECONDS)
  if balls and #list > 0 then
    balls:Clear()
    for _, ball in ipairs(list) do balls:Add(ball) end
  end
end

function start()
  bingoButton = BingoButton and BingoButton:Get("Button")
  bingoGlow = Find(BingoButton, "Glow")
  if bingoButton then
    bingoButton.interactable = false
    bingoButton.onClick:AddListener(ClaimAll)
  end
  if BallView then
    ballText = TextOf(BallView, "BallText")
    countText = TextOf(BallView, "CountText")
  end
  if SettlementPanel then SettlementPanel:SetActive(false) end
  balls = LuaCallVelk.GetAllBalls()
  BuildCards(LuaCallVelk.GetUserChooseCardNum())
  -- The bingo list starts the round empty.
  LuaCallVelk.LuaPushLocalMessage(HALL, LuaCallVelk.LuaNewPackage(CMD.LocalNewGame))
  local background = LuaCallVelk.GetAssetFromAB(RES_BUNDLE, "Game1_bg", AssetType.Sprite, 0, false)
  local bg = SceneObject.Find("Canvas/Background")
  if background and bg and bg:Get("Image") then bg:Get("Image").sprite = background end
  LuaCallVelk.LuaPlayAudioFromAssetBundle(0, RES_BUNDLE, "Game1_bg_music", true)
  DrawDueBalls()
end

function update()
  DrawDueBalls()
end

function onmessage(pack)
  local cmd = pack.mid
  if cmd == CMD.ClaimRet then
    pack:Reset()
    if pack:ReadByte() == 1 then AcceptedClaim(pack) else RefusedClaim(pack) end
  elseif cmd == CMD.Settlement then
    ShowSettlement(ReadSettlement(pack))
  elseif cmd == CMD.NewRound then
    -- A new wait without a settlement: this round is over all the same.
    ShowSettlement(nil)
  elseif cmd == CMD.HallOpen then
    AskReconnectInfo()
  elseif cmd == CMD.ReconnectRet then
    TakeReconnectInfo(pack)
  end
end
