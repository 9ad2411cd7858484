-- The hall's sample script: hands the rows of the variant table ("config/BottomGame.csv") to the
-- bottom list once. It gives the list's pictures a moment to load; without them the buttons keep the
-- template's own image.
local kWaitSeconds = 2
local waited = 0
local handed = false

local function VariantRows()
  local rows = {}
  for _, row in pairs(csvBottomGameBtnModel.dict) do
    rows[#rows + 1] = {
      Id = tostring(row.Id),
      BtnImageName = row.BtnImageName,
      RootAssetName = row.RootAssetName,
      SceneAssetName = row.SceneAssetName,
      SceneName = row.SceneName,
    }
  end
  return rows
end

function update()
  if handed then return end
  local list = gameList and gameList:Get("ShowBottomGameList")
  if list == nil then
    handed = true
    print("HallGameList: the hall has no variant list")
    return
  end
  waited = waited + Time.Delta
  if list.assetBundle == nil and waited < kWaitSeconds then return end
  handed = true
  local rows = VariantRows()
  list:CreateActiveBtns(rows)
  print("HallGameList: " .. #rows .. " variants handed to the list")
end
