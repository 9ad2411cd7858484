-- Level 1: the round itself comes with the level's scene.
function Start()
end
