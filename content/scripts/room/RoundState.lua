-- What the room's scripts share about the current round: its id and the engine time at which its
-- draw began, as this client saw it. One table for every script of the shared environment, since
-- require keeps it; the game scene counts its balls from here, never from the wall clock.

local RoundState = {
  roundId = 0,
  -- Time.Now when the draw began; nil while the room waits.
  startTime = nil,
}

RoundState.SECONDS_PER_BALL = 5
RoundState.BALL_COUNT = 75
-- The reconnect answer counts its milliseconds from the start of the wait before the draw.
RoundState.WAIT_SECONDS = 45

-- The draw began at this engine time.
function RoundState.Started(now)
  RoundState.startTime = now
end

-- The draw began seconds ago.
function RoundState.StartedAgo(now, seconds)
  RoundState.startTime = now - seconds
end

function RoundState.Waiting()
  RoundState.startTime = nil
end

-- Balls due at engine time now: one every five seconds from the start of the draw, as the round
-- clock counts them (whole balls only), at most the whole list.
function RoundState.BallsDue(now)
  if not RoundState.startTime then return 0 end
  local due = (now - RoundState.startTime) // RoundState.SECONDS_PER_BALL
  if due < 0 then return 0 end
  if due > RoundState.BALL_COUNT then return RoundState.BALL_COUNT end
  return math.tointeger(due) or RoundState.BALL_COUNT
end

return RoundState
