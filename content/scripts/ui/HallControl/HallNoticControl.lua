-- The hall notice script: the version check of the loading scene starts it on the root object.
function start()
  print("HallNoticControl start")
end
