base = { font = 'a' }; SetDefaultStyle(base);
Window{ w = 10, h = 10,
  function() before = GetTag({}, 'font') end,
  AppendStyle({ font = 'b' }),
  PopStyle(),
}()
