-- Bingo cards of 5 x 5 numbers: dealing, daubing, completed lines and claims. No engine access, so
-- the game scene and the tests use it alike.
--
-- Cells are numbered 1..25 row by row from the top-left; column c holds numbers from 15 (c - 1) + 1
-- to 15 c, and the centre cell is free (number 0, daubed from the start). Lines 1..5 are the rows,
-- 6..10 the columns, 11 the diagonal from the top-left and 12 the one from the top-right.
--
-- The deal uses a generator of its own, seeded from the round id and the card index, so a round deals
-- the same cards on every run; math.random is never touched, as other scripts share its state.

local Cards = {}

Cards.SIZE = 5
Cards.FREE = 0
Cards.CENTRE = 13
Cards.LINE_COUNT = 12

-- A 64-bit linear congruential generator (Knuth's MMIX constants; integer arithmetic wraps around);
-- the high bits are the output.
local Generator = {}
Generator.__index = Generator

local function NewGenerator(seed)
  return setmetatable({ state = seed }, Generator)
end

function Generator:Next()
  self.state = self.state * 6364136223846793005 + 1442695040888963407
  return (self.state >> 33) & 0x7FFFFFFF
end

-- A whole number from 1 to n.
function Generator:Below(n)
  return self:Next() % n + 1
end

-- Mixes the round id and the card index into one seed (the finaliser of splitmix64).
function Cards.Seed(roundId, cardIndex)
  local z = (roundId * 0x9E3779B97F4A7C15) ~ (cardIndex * 0xBF58476D1CE4E5B9) ~ 0x94D049BB133111EB
  z = (z ~ (z >> 30)) * 0xBF58476D1CE4E5B9
  z = (z ~ (z >> 27)) * 0x94D049BB133111EB
  return z ~ (z >> 31)
end

local LINES = {}
for row = 1, 5 do
  local cells = {}
  for col = 1, 5 do cells[col] = (row - 1) * 5 + col end
  LINES[row] = cells
end
for col = 1, 5 do
  local cells = {}
  for row = 1, 5 do cells[row] = (row - 1) * 5 + col end
  LINES[5 + col] = cells
end
LINES[11] = { 1, 7, 13, 19, 25 }
LINES[12] = { 5, 9, 13, 17, 21 }

-- The lines each cell lies on.
local LINES_OF_CELL = {}
for cell = 1, 25 do LINES_OF_CELL[cell] = {} end
for line, cells in ipairs(LINES) do
  for _, cell in ipairs(cells) do table.insert(LINES_OF_CELL[cell], line) end
end

-- The five cells of a line, as a new list.
function Cards.LineCells(line)
  local cells = LINES[line]
  if not cells then error("no line " .. tostring(line), 2) end
  return { cells[1], cells[2], cells[3], cells[4], cells[5] }
end

-- A new card: numbers[cell], daubed[cell], cellOf[number], lines (completed, in completion order),
-- complete[line] and the claim state the game keeps (claimed, pending).
function Cards.Deal(roundId, cardIndex)
  local gen = NewGenerator(Cards.Seed(roundId, cardIndex))
  local card = {
    roundId = roundId, index = cardIndex,
    numbers = {}, daubed = {}, cellOf = {},
    lines = {}, complete = {},
    claimed = false, pending = false,
  }
  for col = 1, 5 do
    local pool = {}
    for k = 1, 15 do pool[k] = (col - 1) * 15 + k end
    -- The first five places of a Fisher-Yates shuffle.
    for row = 1, 5 do
      local pick = row - 1 + gen:Below(15 - row + 1)
      pool[row], pool[pick] = pool[pick], pool[row]
      local cell = (row - 1) * 5 + col
      card.numbers[cell] = pool[row]
      card.daubed[cell] = false
    end
  end
  card.numbers[Cards.CENTRE] = Cards.FREE
  card.daubed[Cards.CENTRE] = true
  for cell, number in ipairs(card.numbers) do
    if number ~= Cards.FREE then card.cellOf[number] = cell end
  end
  return card
end

local function LineDone(card, line)
  for _, cell in ipairs(LINES[line]) do
    if not card.daubed[cell] then return false end
  end
  return true
end

-- Daubs the ball when the card holds it. Returns the cell (nil when the card does not hold the ball
-- or it was daubed already) and the lines this ball completed, in line order.
function Cards.Mark(card, ball)
  local cell = card.cellOf[ball]
  if not cell or card.daubed[cell] then return nil, {} end
  card.daubed[cell] = true
  local completed = {}
  for _, line in ipairs(LINES_OF_CELL[cell]) do
    if not card.complete[line] and LineDone(card, line) then
      card.complete[line] = true
      table.insert(card.lines, line)
      table.insert(completed, line)
    end
  end
  return cell, completed
end

function Cards.HasLine(card)
  return #card.lines > 0
end

-- The claim of the card's first completed line: { line = n, balls = { five numbers, 0 for the free
-- cell } }, or nil while it has none.
function Cards.Claim(card)
  local line = card.lines[1]
  if not line then return nil end
  local balls = {}
  for k, cell in ipairs(LINES[line]) do balls[k] = card.numbers[cell] end
  return { line = line, balls = balls }
end

return Cards
