return function() WaitForCloseMessage('first'); firstDone = true;
Pause(10, true) end
